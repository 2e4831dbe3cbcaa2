// A person's editor made of VS Code's own protocol and text document libraries (lines end
// at CR LF, LF and a lone CR, as the protocol has them): opens FILE, read in ENCODING
// (utf8 or latin1), optionally sets a tag through scrivlet.customize, asks for the code
// actions at LINE (0-based) and picks "Document method (Scrivlet)", applies the edit the
// server sends as the editor applies it, and writes the document back to FILE in ENCODING.
// Then shutdown and exit. What it saw goes to REPORT, one "key: value" a line.
//   node client.js STUDIO DRIVE_C FILE LINE ENCODING REPORT [TAG=VALUE]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const url = require('url');
const rpc = require('vscode-languageserver-protocol/node');
const { TextDocument } = require('vscode-languageserver-textdocument');

const [studio, driveC, file, lineText, encoding, reportFile, tag] = process.argv.slice(2);
const report = [];
const note = (key, value) => report.push(`${key}: ${value}`);

async function main() {
  const server = spawn(studio, ['--drive-c', driveC, 'lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const connection = rpc.createProtocolConnection(
    new rpc.StreamMessageReader(server.stdout), new rpc.StreamMessageWriter(server.stdin));
  const uri = url.pathToFileURL(file).href;
  let document = TextDocument.create(uri, 'cpp', 1, fs.readFileSync(file).toString(encoding));
  let logged = 0;
  connection.onNotification('window/logMessage', () => { logged += 1; });
  connection.onNotification('window/showMessage', (m) => note('showMessage', `${m.type} ${m.message}`));
  connection.onRequest('workspace/applyEdit', (params) => {
    const edits = params.edit.changes[uri];
    const text = TextDocument.applyEdits(document, edits);
    const changes = edits.map((edit) => ({ range: edit.range, text: edit.newText }));
    document = TextDocument.create(uri, 'cpp', document.version + 1, text);
    connection.sendNotification('textDocument/didChange', {
      textDocument: { uri, version: document.version }, contentChanges: changes });
    note('edit', JSON.stringify(edits.map((edit) => edit.range)));
    return { applied: true };
  });
  connection.listen();

  const initialized = await connection.sendRequest('initialize', { processId: process.pid, rootUri: null, capabilities: {} });
  note('server', `${initialized.serverInfo.name} ${initialized.serverInfo.version}`);
  connection.sendNotification('initialized', {});
  connection.sendNotification('textDocument/didOpen', {
    textDocument: { uri, languageId: 'cpp', version: 1, text: document.getText() } });
  if (tag) {
    const [name, value] = tag.split('=');
    await connection.sendRequest('workspace/executeCommand',
      { command: 'scrivlet.customize', arguments: [{ [name]: value }] });
  }
  const at = { line: Number(lineText), character: 0 };
  const actions = await connection.sendRequest('textDocument/codeAction', {
    textDocument: { uri }, range: { start: at, end: at }, context: { diagnostics: [] } });
  note('offered', actions.map((action) => action.title).join(' | '));
  const picked = actions.find((action) => action.title === 'Document method (Scrivlet)');
  await connection.sendRequest('workspace/executeCommand', picked.command);
  fs.writeFileSync(file, Buffer.from(document.getText(), encoding));
  await connection.sendRequest('shutdown');
  connection.sendNotification('exit');
  note('server exit status', await exited);
  note('log messages', logged);
  connection.dispose();
}

main().then(
  () => fs.writeFileSync(reportFile, report.join('\n') + '\n'),
  (failure) => {
    note('failure', failure && failure.stack ? failure.stack : failure);
    fs.writeFileSync(reportFile, report.join('\n') + '\n');
    process.exitCode = 1;
  });

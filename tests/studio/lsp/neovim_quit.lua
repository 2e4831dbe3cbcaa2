-- A person in Neovim, in a terminal pane, with its built-in LSP client and the language
-- server: sets the tag Param with scrivlet.customize, then quits at once (:qall!), as
-- Neovim does it: `shutdown` sent and the editor gone a few milliseconds later, its pane
-- closed behind it. What the editor saw goes to REPORT, one "key: value" a line.
-- Environment: SERVER (the command, which records its process id), FILE, VALUE, REPORT.
local driver = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':h') .. '/neovim_driver_support.lua')
local env, note = driver.env, driver.note

driver.finish(pcall(function()
  local client_id = vim.lsp.start_client({
    name = 'scrivlet',
    cmd = { env('SERVER') },
    root_dir = vim.fn.fnamemodify(env('FILE'), ':h'),
  })
  assert(client_id, 'the client did not start')
  vim.cmd('edit ' .. vim.fn.fnameescape(env('FILE')))
  vim.lsp.buf_attach_client(0, client_id)
  driver.wait_initialized(client_id, 60000)
  local answer = vim.lsp.get_client_by_id(client_id).request_sync('workspace/executeCommand',
    { command = 'scrivlet.customize', arguments = { { Param = env('VALUE') } } }, 60000, 0)
  assert(answer and answer.result, 'customize failed: ' .. vim.inspect(answer))
  note('customized', 'yes')
end))

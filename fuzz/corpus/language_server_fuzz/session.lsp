Content-Length: 126

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}}}}Content-Length: 191

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///a.cpp", "languageId": "cpp", "version": 1, "text": "int a;\n\tbool func(int nF, int nS);\n"}}}Content-Length: 242

{"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///a.cpp", "version": 2}, "contentChanges": [{"range": {"start": {"line": 0, "character": 4}, "end": {"line": 0, "character": 5}}, "text": "b"}]}}Content-Length: 235

{"jsonrpc": "2.0", "id": 2, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///a.cpp"}, "range": {"start": {"line": 1, "character": 0}, "end": {"line": 1, "character": 0}}, "context": {"diagnostics": []}}}Content-Length: 144

{"jsonrpc": "2.0", "id": 3, "method": "workspace/executeCommand", "params": {"command": "scrivlet.document", "arguments": ["file:///a.cpp", 1]}}Content-Length: 56

{"jsonrpc": "2.0", "id": 1, "result": {"applied": true}}Content-Length: 142

{"jsonrpc": "2.0", "id": 4, "method": "workspace/executeCommand", "params": {"command": "scrivlet.customize", "arguments": [{"Param": "@p"}]}}Content-Length: 49

{"jsonrpc": "2.0", "id": 5, "method": "shutdown"}Content-Length: 36

{"jsonrpc": "2.0", "method": "exit"}
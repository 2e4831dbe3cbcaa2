Content-Length: 5

{"jsonrpc"Content-Type: x

{}Content-Length: ten

Content-Length: 126

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}}}}Content-Length: 191

{"jsonrpc": "2.0", "method":
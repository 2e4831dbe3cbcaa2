" :Scrivlet types a documentation header above the method whose first line holds the
" cursor, through studio as a filter. Source it from your vimrc (:source path/scrivlet.vim).
" Standard error stays out of the buffer (vim's filter would merge it in, and a CRLF buffer
" would then come back with a CR left on every line), and a file that ends without a line
" break keeps ending so. When nothing can be typed the buffer comes back as it was; vim
" says "shell returned 3".
function! Scrivlet() abort
  let l:line = line('.')
  setlocal nofixendofline
  execute '%!studio -q document - --line ' . l:line . ' 2>/dev/null'
  call cursor(l:line, 1)
endfunction
command! Scrivlet call Scrivlet()

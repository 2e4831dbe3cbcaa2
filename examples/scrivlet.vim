" :Scrivlet types a documentation header above the method whose first line holds the
" cursor, through studio as a filter. Source it from your vimrc (:source path/scrivlet.vim).
" The buffer goes to studio with LF breaks (a CRLF buffer is one of 'fileformat' dos, and
" keeps it), standard error stays out of the buffer, and a file that ends without a line
" break keeps ending so. When nothing can be typed the buffer comes back as it was; the
" status shows in "shell returned 3".
function! Scrivlet() abort
  let l:line = line('.')
  let l:fileformat = &l:fileformat
  setlocal fileformat=unix nofixendofline
  try
    execute '%!studio -q document - --line ' . l:line . ' 2>/dev/null'
  finally
    let &l:fileformat = l:fileformat
    call cursor(l:line, 1)
  endtry
endfunction
command! Scrivlet call Scrivlet()

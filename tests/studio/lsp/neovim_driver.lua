-- A person in Neovim (headless) with its built-in LSP client and `studio lsp`: opens FILE_A,
-- puts the cursor on LINE_A, asks for the code actions and picks "Document method
-- (Scrivlet)" from the list, as from the menu; undoes it and redoes it; writes the buffer.
-- Then sets the tag Param with scrivlet.customize and documents LINE_B of FILE_B the same
-- way. Then, when FILE_C is given, sets Param to TAG_C and picks the action on LINE_C of
-- FILE_C, which Neovim reads as latin1: the server refuses what the file cannot hold, and
-- the buffer, written, is as it was. Closing the client (shutdown, exit) saves the tags.
-- What the editor saw goes to REPORT, one "key: value" a line.
-- Environment: STUDIO, DRIVE_C, FILE_A, LINE_A, FILE_B, LINE_B, FILE_C, LINE_C, TAG_C, REPORT.
local driver = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':h') .. '/neovim_driver_support.lua')
local env, note, wait = driver.env, driver.note, driver.wait

local shown = {}
vim.lsp.handlers['window/showMessage'] = function(_, result)
  table.insert(shown, result.message)
  note('showMessage', result.type .. ' ' .. result.message:gsub('\n', '\\n'))
end
local logged = 0
vim.lsp.handlers['window/logMessage'] = function() logged = logged + 1 end

local exit_status
local client_id = vim.lsp.start_client({
  name = 'scrivlet',
  cmd = { env('STUDIO'), '--drive-c', env('DRIVE_C'), 'lsp' },
  root_dir = vim.fn.fnamemodify(env('FILE_A'), ':h'),
  on_exit = function(code) exit_status = code end,
})
assert(client_id, 'the client did not start')

-- The person's pick from the code action menu: the item of that title.
local offered
vim.ui.select = function(items, opts, on_choice)
  offered = {}
  for _, item in ipairs(items) do
    local title = opts.format_item(item)
    table.insert(offered, title)
    if title == 'Document method (Scrivlet)' then return on_choice(item) end
  end
  on_choice(nil)
end

local function open(file)
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  vim.lsp.buf_attach_client(0, client_id)
  driver.wait_initialized(client_id)
end

local function customize(param)
  local preview
  vim.lsp.get_client_by_id(client_id).request('workspace/executeCommand',
    { command = 'scrivlet.customize', arguments = { { Param = param } } },
    function(err, result)
      preview = err and ('error ' .. err.message) or result
    end, 0)
  wait('the preview', function() return preview ~= nil end)
  return preview
end

local function document(file, line, label)
  open(file)
  local before = vim.api.nvim_buf_get_lines(0, 0, -1, true)
  local tick = vim.b.changedtick
  vim.api.nvim_win_set_cursor(0, { line, 0 })
  vim.lsp.buf.code_action()
  wait('the header', function() return vim.b.changedtick ~= tick end)
  note(label .. ' offered', table.concat(offered, ' | '))
  local after = vim.api.nvim_buf_get_lines(0, 0, -1, true)
  note(label .. ' lines added', #after - #before)
  vim.cmd('undo')
  note(label .. ' undo restores', vim.deep_equal(vim.api.nvim_buf_get_lines(0, 0, -1, true), before))
  vim.cmd('redo')
  note(label .. ' redo types again', vim.deep_equal(vim.api.nvim_buf_get_lines(0, 0, -1, true), after))
  vim.cmd('write')
end

driver.finish(pcall(function()
  document(env('FILE_A'), tonumber(env('LINE_A')), 'a')
  note('customize preview', (customize('@param'):gsub('\r', '\\r'):gsub('\n', '\\n')))
  document(env('FILE_B'), tonumber(env('LINE_B')), 'b')
  if os.getenv('FILE_C') then
    customize(env('TAG_C'))
    open(env('FILE_C'))
    note('c fileencoding', vim.bo.fileencoding)
    local tick = vim.b.changedtick
    local messages = #shown
    vim.api.nvim_win_set_cursor(0, { tonumber(env('LINE_C')), 0 })
    vim.lsp.buf.code_action()
    wait('the refusal', function() return #shown > messages end)
    note('c changed', vim.b.changedtick ~= tick)
    vim.cmd('write')
  end
  vim.lsp.stop_client(client_id)
  wait('the server to end', function() return exit_status ~= nil end)
  note('server exit status', exit_status)
  note('log messages', logged)
end))

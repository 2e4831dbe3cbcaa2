-- A person in Neovim (headless) with examples/scrivlet.lua loaded and nothing else set up:
-- :ScrivletDocument on LINE of FILE (the plugin starts the server itself), then
-- :ScrivletCustomize Param=@param, :ScrivletPreview, and :ScrivletCustomize alone, whose
-- dialog in a terminal window is closed with Esc. What the person saw goes to REPORT.
-- Environment: STUDIO, DRIVE_C, PLUGIN, FILE, LINE, REPORT.
local driver = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':h') .. '/neovim_driver_support.lua')
local env, note, wait = driver.env, driver.note, driver.wait
local said = {}
vim.notify = function(message) table.insert(said, message) note('notify', message) end
local function preview_lines()
  local bufnr = vim.fn.bufnr('^Scrivlet preview$')
  if bufnr == -1 then return nil end
  return vim.api.nvim_buf_get_lines(bufnr, 0, -1, true)
end

driver.finish(pcall(function()
  vim.g.scrivlet_cmd = { env('STUDIO'), '-q', '--drive-c', env('DRIVE_C'), 'lsp' }
  vim.cmd('luafile ' .. vim.fn.fnameescape(env('PLUGIN')))
  vim.cmd('edit ' .. vim.fn.fnameescape(env('FILE')))
  vim.api.nvim_win_set_cursor(0, { tonumber(env('LINE')), 0 })
  local tick = vim.b.changedtick
  vim.cmd('ScrivletDocument')
  wait('the header', function() return vim.b.changedtick ~= tick end)
  vim.cmd('write')

  local source = vim.api.nvim_get_current_win()
  vim.cmd('ScrivletCustomize Param=@param')
  wait('the preview', function() return preview_lines() ~= nil end)
  note('customize preview', table.concat(preview_lines(), '|'))
  vim.cmd('bwipeout! Scrivlet\\ preview')
  vim.api.nvim_set_current_win(source)
  vim.cmd('ScrivletPreview')
  wait('the preview', function() return preview_lines() ~= nil end)
  note('preview', table.concat(preview_lines(), '|'))
  note('preview modifiable', vim.bo[vim.fn.bufnr('^Scrivlet preview$')].modifiable)

  local before = #said
  vim.cmd('ScrivletCustomize')
  local job = vim.b.terminal_job_id
  note('dialog in a terminal', job ~= nil)
  vim.wait(1500)
  vim.fn.chansend(job, '\27')
  wait('the dialog to close', function() return #said > before end)
end))

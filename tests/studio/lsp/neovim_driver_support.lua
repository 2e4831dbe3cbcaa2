-- What the Neovim drivers share: the environment they are given, their report and their
-- waits. A driver loads it from its own folder:
--   local driver = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':h') ..
--                         '/neovim_driver_support.lua')
-- driver.note('offered', 'Document method (Scrivlet)') adds the line "offered: Document
-- method (Scrivlet)" to the report, which driver.finish(pcall(person)) writes to $REPORT in
-- order, with the failure's line if the person's steps failed, before Neovim quits.
local driver = {}

function driver.env(name) return (assert(os.getenv(name), name .. ' is not set')) end

local report = {}
function driver.note(key, value) table.insert(report, key .. ': ' .. tostring(value)) end
function driver.finish(ok, failure)
  if not ok then driver.note('failure', failure) end
  local out = assert(io.open(driver.env('REPORT'), 'w'))
  out:write(table.concat(report, '\n') .. '\n')
  out:close()
  vim.cmd(ok and 'qall!' or 'cquit! 1')
end

function driver.wait(what, condition, milliseconds)
  if not vim.wait(milliseconds or 30000, condition, 20) then error('timed out waiting for ' .. what) end
end

-- Until the client has its server's answer to initialize.
function driver.wait_initialized(client_id, milliseconds)
  driver.wait('the client', function()
    local client = vim.lsp.get_client_by_id(client_id)
    return client and client.initialized
  end, milliseconds)
end

return driver

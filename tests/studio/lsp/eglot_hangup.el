;;; eglot_hangup.el --- a person in Emacs (batch) with Eglot sets a tag through `studio lsp',
;; then leaves Emacs as C-x C-c does, which sends the server SIGHUP and no `shutdown'.
;; What Emacs saw goes to REPORT, one "key: value" a line, the server's process id among it.
;; Environment: STUDIO, DRIVE_C, FILE, REPORT, VALUE.
(package-initialize)  ; Debian's elpa-eglot, as an init file would have it
(load (expand-file-name "emacs_driver_support" (file-name-directory load-file-name)) nil t)

(condition-case failure
    (progn
      (let ((server (driver-open-with-eglot)))
        (driver-note "server" (process-id (jsonrpc--process server)))
        (driver-note "preview"
                     (replace-regexp-in-string
                      "\r?\n" "|"
                      (jsonrpc-request server :workspace/executeCommand
                                       `(:command "scrivlet.customize"
                                         :arguments [(:Param ,(getenv "VALUE"))])))))
      (driver-note "done" "yes")
      (driver-write-report)
      ;; C-x C-c with the server still running: Emacs asks nothing and hangs it up.
      (setq confirm-kill-processes nil)
      (save-buffers-kill-emacs t))
  (error (driver-note "failure" (error-message-string failure))
         (driver-write-report)
         (kill-emacs 1)))

;;; emacs_commands.el --- a person in Emacs (batch) with examples/scrivlet.el and a client.
;; CLIENT is "eglot" or "lsp" (lsp-mode), either running `studio lsp' for c++-mode, or
;; "none": no client, the commands run studio themselves. At the start
;; of LINE of FILE, M-x scrivlet-document, the buffer saved; then M-x scrivlet-customize
;; "Param=@param" and M-x scrivlet-preview, each preview buffer's text written to
;; PREVIEW_1 and PREVIEW_2, and what the echo area said to REPORT.
;; Environment: CLIENT, PLUGIN, STUDIO, DRIVE_C, FILE, LINE, PREVIEW_1, PREVIEW_2, REPORT.
(package-initialize)  ; Debian's elpa-eglot and elpa-lsp-mode, as an init file would have it
(load (expand-file-name "emacs_driver_support" (file-name-directory load-file-name)) nil t)
(load (getenv "PLUGIN"))
(defun driver-preview (file)
  (with-current-buffer "*Scrivlet preview*"
    (let ((coding-system-for-write 'utf-8-unix)) (write-region nil nil file)))
  (kill-buffer "*Scrivlet preview*"))

(condition-case failure
    (let ((cmd (list (getenv "STUDIO") "-q" "--drive-c" (getenv "DRIVE_C") "lsp"))
          (client (getenv "CLIENT")))
      (cond
       ((equal client "eglot")
          (progn (require 'eglot)
                 (setq eglot-server-programs `((c++-mode . ,cmd)) eglot-confirm-server-initiated-edits nil)))
       ((equal client "lsp")
        (require 'lsp-mode)
        (setq lsp-session-file (make-temp-file "lsp-session") lsp-enabled-clients '(scrivlet)
              lsp-enable-file-watchers nil lsp-diagnostics-provider :none)
        (lsp-register-client (make-lsp-client :new-connection (lsp-stdio-connection cmd)
                                              :major-modes '(c++-mode) :server-id 'scrivlet))))
      (find-file (getenv "FILE"))
      (c++-mode)
      (cond
       ((equal client "eglot")
        (call-interactively #'eglot)
        (driver-wait "the server" #'eglot-current-server))
       ((equal client "lsp")
        (lsp-workspace-folders-add default-directory)
        (lsp)
        (driver-wait "the server" (lambda () (and (lsp-workspaces)
                                                  (eq (lsp--workspace-status (car (lsp-workspaces))) 'initialized))))))
      (goto-char (point-min))
      (forward-line (1- (string-to-number (getenv "LINE"))))
      (call-interactively #'scrivlet-document)
      (driver-wait "the header" #'buffer-modified-p)
      (save-buffer)
      (let ((source (current-buffer)))
        (scrivlet-customize "Param=@param")
        (driver-preview (getenv "PREVIEW_1"))
        (set-buffer source)
        (call-interactively #'scrivlet-preview)
        (driver-preview (getenv "PREVIEW_2")))
      (with-temp-file (getenv "REPORT")
        (insert (with-current-buffer "*Messages*" (buffer-string))))
      (kill-emacs 0))
  (error (message "failure: %s" (error-message-string failure))
         (kill-emacs 1)))

;;; emacs_driver_support.el --- what the Emacs drivers share: their report and their waits.
;; Loaded by a driver from its own folder:
;;   (load (expand-file-name "emacs_driver_support" (file-name-directory load-file-name)) nil t)
;; (driver-note "offered" "Document method (Scrivlet)") adds the line "offered: Document
;; method (Scrivlet)" to the report, which (driver-write-report) writes to $REPORT in order.
(require 'cl-lib)

(defvar driver-report nil)
(defun driver-note (key value) (push (format "%s: %s" key value) driver-report))
(defun driver-write-report ()
  (with-temp-file (getenv "REPORT") (insert (mapconcat #'identity (reverse driver-report) "\n") "\n")))
(defun driver-wait (what condition)
  (with-timeout (60 (error "timed out waiting for %s" what))
    (while (not (funcall condition)) (accept-process-output nil 0.02))))

;; $FILE in c++-mode with Eglot's server `studio lsp' ($STUDIO, on drive C $DRIVE_C) started
;; as M-x eglot starts it; the server, once Eglot has it.
(defun driver-open-with-eglot ()
  (require 'eglot)
  (setq eglot-server-programs
        `((c++-mode . (,(getenv "STUDIO") "--drive-c" ,(getenv "DRIVE_C") "lsp"))))
  (find-file (getenv "FILE"))
  (c++-mode)
  (call-interactively #'eglot)
  (driver-wait "the server" #'eglot-current-server)
  (eglot-current-server))

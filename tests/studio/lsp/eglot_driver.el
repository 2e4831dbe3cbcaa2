;;; eglot_driver.el --- a person in Emacs (batch) with Eglot and `studio lsp'.
;; Opens FILE, puts point at the start of LINE, asks Eglot for the code actions there and
;; picks "Document method (Scrivlet)" when Eglot asks which, says yes when it asks whether
;; the server may edit the buffer, saves the buffer and shuts the server down. What Emacs
;; saw goes to REPORT, one "key: value" a line.
;; Environment: STUDIO, DRIVE_C, FILE, LINE, REPORT.
(package-initialize)  ; Debian's elpa-eglot, as an init file would have it
(load (expand-file-name "emacs_driver_support" (file-name-directory load-file-name)) nil t)
(defun driver-finish (status)
  (driver-write-report)
  (kill-emacs status))

(condition-case failure
    (progn
      (driver-open-with-eglot)
      (goto-char (point-min))
      (forward-line (1- (string-to-number (getenv "LINE"))))
      (cl-letf (((symbol-function 'completing-read)
                 (lambda (_prompt items &rest _)
                   (let ((titles (mapcar #'car items)))
                     (driver-note "offered" (mapconcat #'identity titles " | "))
                     (car (member "Document method (Scrivlet)" titles)))))
                ((symbol-function 'y-or-n-p)
                 (lambda (prompt) (driver-note "asked" (replace-regexp-in-string "\n" " " prompt)) t)))
        ;; A key, not a mouse click, asked for the menu: it comes as a prompt.
        (let ((last-nonmenu-event ?\r))
          (eglot-code-actions (point) (point) nil t))
        (driver-wait "the header" #'buffer-modified-p))
      (save-buffer)
      (eglot-shutdown (eglot-current-server))
      (driver-note "done" "yes")
      (driver-finish 0))
  (error (driver-note "failure" (error-message-string failure))
         (driver-finish 1)))

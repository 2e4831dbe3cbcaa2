;;; scrivlet.el --- M-x scrivlet-document types a documentation header  -*- lexical-binding: t -*-
;; Load it from your init file: (load "path/scrivlet.el").
;; The buffer goes to studio as a filter in the file's own encoding with LF breaks (Emacs
;; keeps a CRLF file's breaks on saving), standard error goes to the buffer *Scrivlet*, not
;; into the text, and a file that ends without a line break keeps ending so. When nothing
;; can be typed the buffer comes back as it was, and *Scrivlet* says why.

(defun scrivlet-document ()
  "Type a documentation header above the method whose first line holds point."
  (interactive)
  (let* ((line (line-number-at-pos))
         (coding (coding-system-change-eol-conversion buffer-file-coding-system 'unix))
         (coding-system-for-read coding)
         (coding-system-for-write coding))
    (setq-local require-final-newline nil)
    (shell-command-on-region (point-min) (point-max)
                             (format "studio -q document - --line %d" line)
                             nil t "*Scrivlet*")
    (goto-char (point-min))
    (forward-line (1- line))))

(provide 'scrivlet)
;;; scrivlet.el ends here

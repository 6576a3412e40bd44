; The DOS side of tarvik-dosbox: starts the transfer program with the door's command tail
; byte for byte. A batch file cannot carry it: DOSBox drops control characters (the 0x10 of
; the transfer-log switch) from batch lines and expands % signs. The launcher reads the
; program's path and its tail from the file its own command tail names, runs the program
; through DOS's EXEC, gives COM1 a moment to pass on the program's last bytes, and ends with
; the program's errorlevel. When EXEC refuses the program it writes DOS's error number, one byte,
; to the failure file and ends with 255, so the wrapper can tell that from the program's 255.
;
; The file: the program's DOS path, a NUL, the tail's length byte, the tail, a CR, the failure
; file's DOS path, a NUL.
; Assemble with: nasm -f bin -o LAUNCH.COM launcher.asm (launcher_image.cpp holds the bytes).
org 100h
  mov ah, 4Ah                      ; keep one 64 KB segment (code, buffer, stack), free the rest
  mov bx, 1000h
  int 21h
  jc failed
  mov si, 81h                      ; own tail: the argument file's name
skip_blanks:
  lodsb
  cmp al, ' '
  je skip_blanks
  lea dx, [si - 1]
find_end:
  cmp al, ' '
  jbe name_end
  lodsb
  jmp find_end
name_end:
  mov byte [si - 1], 0
  mov ax, 3D00h                    ; open it for reading
  int 21h
  jc failed
  mov bx, ax
  mov ah, 3Fh
  mov cx, buffer_size
  mov dx, buffer
  int 21h
  jc failed
  mov ah, 3Eh
  int 21h
  mov si, buffer                   ; the tail follows the path's NUL
find_nul:
  lodsb
  or al, al
  jnz find_nul
  mov [tail_ptr], si
  mov [tail_ptr + 2], cs
  mov [fcb1_ptr + 2], cs
  mov [fcb2_ptr + 2], cs
  mov [saved_sp], sp
  push cs
  pop es
  mov bx, exec_block
  mov dx, buffer
  mov ax, 4B00h
  int 21h
  cli                              ; EXEC may leave any stack behind
  mov bx, cs
  mov ss, bx
  mov sp, [cs:saved_sp]
  sti
  push cs
  pop ds
  jc refused
  mov ah, 4Dh                      ; the program's errorlevel
  int 21h
  push ax
  mov dx, 3FDh                     ; COM1 sends what the program wrote last ...
  mov cx, 0FFFFh
drain:
  in al, dx
  test al, 40h
  jnz drained
  loop drain
drained:
  mov ah, 86h                      ; ... and the emulator passes it on, which it does within
  xor cx, cx                       ; a millisecond: ten milliseconds' wait (CX:DX microseconds)
  mov dx, 10000
  int 15h
  pop ax
  mov ah, 4Ch
  int 21h
refused:
  mov [dos_error], al
  mov si, [tail_ptr]               ; past the tail's length byte, its bytes and its CR
  xor ah, ah
  mov al, [si]
  add si, ax
  add si, 2
  mov dx, si
  mov ah, 3Ch
  xor cx, cx
  int 21h
  jc failed
  mov bx, ax
  mov ah, 40h
  mov cx, 1
  mov dx, dos_error
  int 21h
  mov ah, 3Eh
  int 21h
failed:
  mov ax, 4CFFh
  int 21h

dos_error:
  db 0

exec_block:
  dw 0                             ; the launcher's environment
tail_ptr:
  dw 0, 0
fcb1_ptr:
  dw 5Ch, 0
fcb2_ptr:
  dw 6Ch, 0
saved_sp:
  dw 0
buffer_size equ 256
buffer:                            ; past the end of the file, below the stack at the segment's top

#!/usr/bin/env bash
# Prints how this machine runs the Windows tests: "32" when it can execute 32-bit x86 programs
# (the shipped i686 build under 32-bit Wine), else "64" (a x86_64 build of the same sources under
# 64-bit Wine). HC05_WIN64=1 forces "64". The check runs a 95-byte static i386 ELF program that
# exits with 42 through the int 0x80 system call: a kernel without 32-bit support refuses it.
set -u
if [ "${HC05_WIN64:-0}" = 1 ]; then echo 64; exit 0; fi
# The probe is made in the project's build folder: a temporary folder may be mounted noexec.
dir=$(cd "$(dirname "$0")/.." && pwd)/build
mkdir -p "$dir" && probe=$(mktemp "$dir/probe32.XXXXXX") || { echo 64; exit 0; }
trap 'rm -f "$probe"' EXIT
# ELF header (52 bytes), one loadable segment at 0x08048000 (32 bytes), then the code:
# xor ebx,ebx; mov bl,42; mov eax,1; int 0x80
printf '\177ELF\1\1\1\0\0\0\0\0\0\0\0\0\2\0\3\0\1\0\0\0\124\200\4\10\64\0\0\0\0\0\0\0\0\0\0\0\64\0\40\0\1\0\0\0\0\0\0\0' >"$probe"
printf '\1\0\0\0\0\0\0\0\0\200\4\10\0\200\4\10\137\0\0\0\137\0\0\0\5\0\0\0\0\20\0\0' >>"$probe"
printf '\61\333\263\52\270\1\0\0\0\315\200' >>"$probe"
chmod +x "$probe"
"$probe" >/dev/null 2>&1
if [ $? -eq 42 ]; then echo 32; else echo 64; fi

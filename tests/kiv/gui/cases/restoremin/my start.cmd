break prog.s:12

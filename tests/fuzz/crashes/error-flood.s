 repeat 100000
 dc.b 400
 endr

        xdef    main,count
main:   lda     count
        sta     count+1
        rts
        switch  .bsct
count:  ds.b    2
word:   dc.w    1
        xdef    word

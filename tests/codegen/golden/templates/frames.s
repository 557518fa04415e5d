; shared
	.dcall	"3,2,_shared.L"
	xref.b	_shared.L
	switch	.text
_shared:
FL:
; epilogue of 1 bytes
	rts
; allocated
	switch	.ubsct
	ds.b	3
_allocated.L:
	ds.b	2
	xdef	_allocated.L
	switch	.text
_allocated:
FL:
; epilogue of 1 bytes
	rts
; allocatedstatic
	switch	.ubsct
	ds.b	3
_allocatedstatic.L:
	ds.b	2
	switch	.text
_allocatedstatic:
FL:
; epilogue of 1 bytes
	rts
; noshare
	switch	.ubsct
	ds.b	3
_noshare.L:
	ds.b	2
	xdef	_noshare.L
	switch	.text
_noshare:
FL:
; epilogue of 1 bytes
	rts
; argument
OFFSA:	set	1
	.dcall	"1,0,_argument.L"
	xref.b	_argument.L
	switch	.text
_argument:
FL:
	sta	_argument.L+1
	stx	_argument.L
; epilogue of 1 bytes
	rts
; interrupt
	.dcall	"10,0;_interrupt.L"
	xref.b	_interrupt.L
	switch	.text
_interrupt:
FL:
	lda	c_reg
	sta	_interrupt.L-2
	lda	c_reg+1
	sta	_interrupt.L-3
	lda	c_h-1
	sta	_interrupt.L-6
	lda	c_h
	sta	_interrupt.L-5
	lda	c_h+1
	sta	_interrupt.L-4
	lda	c_lreg
	sta	_interrupt.L-10
	lda	c_lreg+1
	sta	_interrupt.L-9
	lda	c_lreg+2
	sta	_interrupt.L-8
	lda	c_lreg+3
	sta	_interrupt.L-7
	jsr	c_isave
	.dcall	"_interrupt:c_isave"
; epilogue of 40 bytes
	jsr	c_irest
	.dcall	"_interrupt:c_irest"
	lda	_interrupt.L-2
	sta	c_reg
	lda	_interrupt.L-3
	sta	c_reg+1
	lda	_interrupt.L-6
	sta	c_h-1
	lda	_interrupt.L-5
	sta	c_h
	lda	_interrupt.L-4
	sta	c_h+1
	lda	_interrupt.L-10
	sta	c_lreg
	lda	_interrupt.L-9
	sta	c_lreg+1
	lda	_interrupt.L-8
	sta	c_lreg+2
	lda	_interrupt.L-7
	sta	c_lreg+3
	rti
; cells
OFFSA:	set	0
OFFSX:	set	1
	.dcall	"1,0,_cells.L"
	xref.b	_cells.L
	switch	.text
_cells:
FL:
; epilogue of 1 bytes
	rts

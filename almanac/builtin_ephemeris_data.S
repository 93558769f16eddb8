/* almanac/data/de405.bin in the read-only data: found by the assembler on
   its include path (the folder almanac/data). */
        .section .rodata
        .balign 16
        .globl transit_de405_start
        .hidden transit_de405_start
transit_de405_start:
        .incbin "de405.bin"
        .globl transit_de405_end
        .hidden transit_de405_end
transit_de405_end:
        .section .note.GNU-stack,"",@progbits

*ANSI31, ANSI Iron, Brick, Stone masonry
45, 0,0, 0,.125
*ANSI37, Cross
45, 0,0, 0,.125
135, 0,0, 0,.125
*DASH ; comment
0, 0,0, .125,.125, .125,-.125
*DOTS
0, 0,0, .03125,.0625, 0,-.0625

# SPDX-License-Identifier: MIT
# Median frame time and processor time per frame, per scene and size,
# straightforward against fast.
#   gnuplot -e "data='build-bench/bench-frames.dat'; out='docs/performance.png'" bench/plot.gnuplot
# (Debian: gnuplot-nox.)
if (!exists("data")) data = 'build-bench/bench-frames.dat'
if (!exists("out")) out = 'docs/performance.png'
set terminal pngcairo size 1000,860 font 'DejaVu Sans,11'
set output out
set style data histograms
set style fill solid 0.85 border -1
set boxwidth 0.9
set grid ytics
set key top left
set xtics nomirror
set logscale y 2
set bmargin 4
set format y '%g'
set multiplot layout 2,1
# Bars: medians; whiskers reach the 90th percentile.
set title 'Median ms per frame on llvmpipe (2 cores), whiskers at the 90th percentile'
set style histogram clustered gap 1 errorbars lw 1
plot data using 3:3:5:xtic(sprintf("%s\n%s", stringcolumn(1), stringcolumn(2))) title 'straightforward' lc rgb '#9a9a9a', \
     '' using 4:4:6 title 'fast' lc rgb '#2a6fb0'
set title 'Median processor ms per frame, every thread of the process'
set style histogram clustered gap 1
plot data using 7:xtic(sprintf("%s\n%s", stringcolumn(1), stringcolumn(2))) title 'straightforward' lc rgb '#9a9a9a', \
     '' using 8 title 'fast' lc rgb '#2a6fb0'
unset multiplot

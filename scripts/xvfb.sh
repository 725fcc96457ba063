#!/usr/bin/env bash
# Runs one command on a private Xvfb server of its own (xvfb-run -a picks a free display), with
# the screen every display test, benchmark and tool of trivolute assumes: 1280x1024, 24 bits,
# no TCP. The one place that command line is written.
#
#   scripts/xvfb.sh COMMAND [ARGS...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

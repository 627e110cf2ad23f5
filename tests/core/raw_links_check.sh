#!/bin/bash
# The game's code reaches an operation by name only through a declared link (engine/core/op_link.h),
# which the scene build resolves: a bare name in invoke, cancelInvoke, isInvoking, sendMessage or call
# would be checked by nothing until its moment came. Tests and the engine (which passes on names it
# holds as data: control bindings, animation events) may use names.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
found=$(grep -rnE '\b(invoke|cancelInvoke|isInvoking|sendMessage|call)\("' \
  base match progress store services content autoplay app adnet --include='*.cpp' --include='*.h')
if [ -n "$found" ]; then
  echo "operation names written out instead of a declared sky::OpLink / sky::MessageLink:"
  echo "$found"
  exit 1
fi
echo "every operation name of the game's code goes through a declared link"

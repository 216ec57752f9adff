#!/usr/bin/env bash
# Sets up, builds and starts the statement viewer on the bundled sample project.
set -euo pipefail
echo "kivlist is not built yet: the suite so far has its foundation, geometry and solid libraries only." >&2
echo "Run scripts/test.sh to build them and run their tests." >&2
exit 1

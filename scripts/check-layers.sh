#!/usr/bin/env bash
# Checks that every include of ours names its folder and points down the layers: a folder may
# include only the folders below it (and itself). Prints each include that does not, and fails.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
# Each folder with the folders it may include.
declare -A allowed=(
    [platform]="platform"
    [catalogue]="catalogue"
    [registry]="registry platform catalogue"
    [removal]="removal registry platform catalogue"
    [startup]="startup"
    [wizard]="wizard removal registry platform catalogue startup"
    [cli]="cli removal registry platform catalogue startup"
    [app]="app wizard removal registry platform catalogue startup"
)
status=0
for folder in "${!allowed[@]}"; do
    while IFS=: read -r file line included; do
        target=${included%%/*}
        if [[ $included != */* ]]; then
            echo "$file:$line: \"$included\" does not name its folder"
            status=1
        elif [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "$file:$line: $folder/ may not include $included"
            status=1
        fi
    done < <(git grep -n -o -P '^#include "\K[^"]+(?=")' -- "$folder/*.cpp" "$folder/*.h" \
                 "$folder/**/*.cpp" "$folder/**/*.h" | grep -v '\.moc$' || true)
done
[[ $status -eq 0 ]] && echo "Every include names its folder and points down the layers."
exit $status

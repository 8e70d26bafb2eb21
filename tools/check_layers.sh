#!/usr/bin/env bash
# Fails when a lower layer includes a higher one, or a mode includes another mode. The layer list
# is read from the root CMakeLists.txt (KAVRO_LAYERS), lowest first; app/ and the tools may
# include any layer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
read -r -a layers <<<"$(sed -n 's/^set(KAVRO_LAYERS \(.*\))$/\1/p' CMakeLists.txt)"
[[ ${#layers[@]} -gt 0 ]] || { echo "check_layers: no KAVRO_LAYERS in CMakeLists.txt" >&2; exit 2; }
bad=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  layer=${layers[$i]}
  [[ -d $layer ]] || continue
  for ((j = i + 1; j < ${#layers[@]}; j++)); do
    higher=${layers[$j]}
    if hits=$(grep -rn --include='*.h' --include='*.cpp' "#include \"$higher/" "$layer"); then
      echo "$hits" | sed "s|\$|   <- $layer/ may not include $higher/|"
      bad=1
    fi
  done
done
if [[ -d modes ]]; then
  for mode in modes/*/; do
    mode=${mode%/}
    for other in modes/*/; do
      other=${other%/}
      [[ $other == "$mode" ]] && continue
      if hits=$(grep -rn --include='*.h' --include='*.cpp' "#include \"$other/" "$mode"); then
        echo "$hits" | sed "s|\$|   <- $mode/ may not include $other/|"
        bad=1
      fi
    done
  done
fi
[[ $bad -eq 0 ]] && echo "check_layers: every include goes downward (${layers[*]})"
exit $bad

#!/usr/bin/env bash
# Regenerates resources/icons/*.png and resources/icons.qrc from resources/icons/icons.txt: outline icons
# from the MIT-licensed npm package @tabler/icons, our own pictures from resources/icons/drawn/.
# Needs npm and rsvg-convert (Debian librsvg2-bin); the generated files are committed, so building
# does not need either.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent @tabler/icons@3 >/dev/null && tar xzf tabler-icons-*.tgz)
set_dir="$work/package/icons/outline"
cp "$work/package/LICENSE" "$out/LICENSE-tabler-icons.txt"

render() { # svg, png, size in pixels (pictures are drawn at scale 2)
    rsvg-convert -w "$3" -h "$3" -o "$2" "$1"
}
render_natural() { # our own pictures keep their proportions, at scale 2
    rsvg-convert -z 2 -o "$2" "$1"
}

rm -f "$out"/*.png
files=()
while read -r name kind source; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    file="$name.png"
    [ "$kind" = master ] && file="${name}Black.png"
    if [[ "$source" == drawn:* ]]; then
        render_natural "$out/drawn/${source#drawn:}.svg" "$out/$file"
    else
        sed 's/currentColor/#000000/g' "$set_dir/$source.svg" >"$work/icon.svg"
        render "$work/icon.svg" "$out/$file" 48
    fi
    files+=("$file")
done <"$out/icons.txt"

{
    echo '<!DOCTYPE RCC>'
    echo '<RCC version="1.0">'
    echo '    <qresource prefix="/icons">'
    for f in "${files[@]}"; do echo "        <file alias=\"$f\">icons/$f</file>"; done
    echo '    </qresource>'
    echo '</RCC>'
} >resources/icons.qrc
echo "${#files[@]} images written"

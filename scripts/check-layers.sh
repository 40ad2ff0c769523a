#!/usr/bin/env bash
# The engine layer's seal, checked on the sources. Fails, naming file and line, when:
#   - code outside src/platform includes an engine-private header (one in an internal/ folder);
#   - a file under src/platform includes a game header (src/ outside platform/) or one of app/;
#   - folders of src/platform include each other in a circle.
#   scripts/check-layers.sh [ROOT]   checks ROOT (default: this checkout)
#   scripts/check-layers.sh --self-test   plants a breach of each kind in a copy and expects each
#                                         to fail
set -euo pipefail

# Prints "file:line:header" for every quoted include under the given folders.
quoted_includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" |
        sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/' ||
        true
}

check() {
    local root=$1 failed=0 file line header target
    cd "$root"
    local edges
    edges=$(mktemp)
    while IFS=: read -r file line header; do
        # What the header names: beside the including file first, then from src/, app/ or the
        # root.
        if [ -f "${file%/*}/$header" ]; then
            target=${file%/*}/$header
            case $target in *..*) target=$(realpath -m --relative-to=. "$target") ;; esac
        elif [ -f "src/$header" ]; then
            target=src/$header
        elif [ -f "app/$header" ]; then
            target=app/$header
        elif [ -f "$header" ]; then
            target=$header
        else
            continue # a system or generated header
        fi
        case $file in
        src/platform/*)
            case $target in
            src/platform/*)
                # The folders of src/platform that the two lie in (none for a file at its top).
                local from=${file#src/platform/} to=${target#src/platform/}
                case $from in */*) from=${from%%/*} ;; *) from= ;; esac
                case $to in */*) to=${to%%/*} ;; *) to= ;; esac
                [ -n "$from" ] && [ -n "$to" ] && [ "$from" != "$to" ] &&
                    echo "$from $to $file:$line" >>"$edges"
                ;;
            src/*)
                echo "$file:$line: the engine layer includes \"$header\", which is the game's" >&2
                failed=1
                ;;
            app/*)
                echo "$file:$line: the engine layer includes \"$header\", of the game tool" >&2
                failed=1
                ;;
            esac
            ;;
        *)
            case $target in
            src/platform/*/internal/*)
                echo "$file:$line: \"$header\" is private to the engine layer" >&2
                failed=1
                ;;
            esac
            ;;
        esac
    done < <(quoted_includes src app tests bench fuzz 2>/dev/null)

    # tsort names the folders of a circle; each of its steps is shown with one include that
    # makes it.
    local circle
    circle=$(cut -d' ' -f1,2 "$edges" | sort -u | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' |
        sed 's/^tsort: //' || true)
    if [ -n "$circle" ]; then
        local members=($circle) i
        echo "src/platform: folders include each other in a circle: ${members[*]}" >&2
        for ((i = 0; i < ${#members[@]}; i++)); do
            local a=${members[i]} b=${members[(i + 1) % ${#members[@]}]}
            grep -m1 "^$a $b " "$edges" | sed -E 's/^([^ ]*) ([^ ]*) (.*)/\3: \1 includes \2/' >&2 || true
        done
        failed=1
    fi
    rm -f "$edges"
    return $failed
}

# Plants one breach of each kind (a game header and one of app/ count apart) in a copy of the
# sources; each must make the check fail and
# name the planted line.
self_test() {
    local source=$1 copy status=0
    copy=$(mktemp -d)
    trap 'rm -rf "$copy"' RETURN
    check "$source" >/dev/null 2>&1 || { echo "check-layers: the tree itself fails" >&2 && return 1; }
    local private
    private=$(cd "$source" && find src/platform -path '*/internal/*.h' | head -n 1)
    local plants=(
        "src/GameRegistry.cpp|#include \"${private#src/}\""
        "src/platform/core/Log.cpp|#include \"GameRegistry.h\""
        "src/platform/core/Log.cpp|#include \"tool/GameLoop.h\""
        "src/platform/core/Log.cpp|#include \"platform/ui/Button.h\""
    )
    [ -n "$private" ] || { echo "check-layers: no engine-private header to plant" >&2 && return 1; }
    local plant file text out
    for plant in "${plants[@]}"; do
        file=${plant%%|*} text=${plant#*|}
        rm -rf "$copy/tree" && mkdir "$copy/tree"
        (cd "$source" && cp -r src app tests bench fuzz "$copy/tree/")
        echo "$text" >>"$copy/tree/$file"
        local lineNo
        lineNo=$(wc -l <"$copy/tree/$file")
        if out=$(check "$copy/tree" 2>&1); then
            echo "check-layers: a planted breach passed: $file: $text" >&2
            status=1
        elif ! grep -q "$file:$lineNo" <<<"$out"; then
            echo "check-layers: a planted breach was not named at $file:$lineNo: $out" >&2
            status=1
        fi
    done
    return $status
}

here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --self-test ]; then
    self_test "$here" && echo "check-layers: every planted breach fails"
else
    check "${1:-$here}" && echo "check-layers: the engine layer's seal holds"
fi

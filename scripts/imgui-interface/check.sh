#!/usr/bin/env bash
# Keeps the plugin inside the Dear ImGui interface of the loader's 1.7x release. The plugin is
# built here against a newer Dear ImGui (Debian's), which would let a newer name slip in unseen;
# this check lists every Dear ImGui name that a source of Ostrel/ refers to and fails on any name
# that names.txt, beside this script, does not hold.
#
# How the names are found: clang-query parses each plugin source with its flags from the build's
# compile database and reports every reference written in Ostrel/ whose declaration lies in
# imgui.h (or imgui_internal.h, whose names never pass): functions (with the parameters a call must pass, so that an overload a release lacks
# shows), enum constants such as flags, members and methods (ImDrawList's, ImGuiIO's, ImVec2's),
# and types (records, enums, typedefs). Macros leave no trace in the syntax tree, and every macro
# of imgui.h starts with IM, so the sources are also scanned for words starting with IM_ or IMGUI_
# that imgui.h defines.
#
# names.txt holds one name a line after the release that first had it ("1.61 ImGui::Dummy(...)"),
# the oldest being 1.40 (the first release Dear ImGui's changelog describes: "1.40" means that
# release or an earlier one). A release later than 1.79 in the list fails the check too.
#
# Usage: bash scripts/imgui-interface/check.sh [BUILD_DIR]   (default build/test, configured)
#        bash scripts/imgui-interface/check.sh --list [BUILD_DIR]   prints the names in use
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi
build=${1:-$root/build/test}
database=$build/compile_commands.json
if [ ! -f "$database" ]; then
  echo "imgui-interface: no compile database at $database (configure the build first)" >&2
  exit 2
fi

# The newest release whose interface the plugin may use.
newest=1.79
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every plugin source of the build, once.
jq -r '.[].file' "$database" | grep "^$root/Ostrel/.*\.cpp$" | sort -u >"$work/sources"
if [ ! -s "$work/sources" ]; then
  echo "imgui-interface: the compile database holds no source of Ostrel/" >&2
  exit 2
fi

in_plugin="isExpansionInFileMatching(\"^${root//./[.]}/Ostrel/\")"
# imgui_internal.h counts too: none of its names is in the list, so any use of them fails.
in_imgui='isExpansionInFileMatching("/imgui(_internal)?[.]h$"), unless(isImplicit())'
cat >"$work/query" <<QUERY
set output dump
set bind-root false
match expr($in_plugin, anyOf(declRefExpr(to(namedDecl($in_imgui, hasDeclContext(decl().bind("s"))).bind("n"))), memberExpr(member(namedDecl($in_imgui, hasDeclContext(decl().bind("s"))).bind("n"))), cxxConstructExpr(hasDeclaration(namedDecl($in_imgui).bind("n")))))
match typeLoc($in_plugin, loc(qualType(hasDeclaration(namedDecl($in_imgui).bind("n")))))
QUERY

# Each source's dump, four at a time; a source that does not parse fails the check.
xargs -a "$work/sources" -P 4 -I{} sh -c \
  'clang-query -p "$1" -f "$2" "$3" >"$4/$(echo "$3" | md5sum | cut -c1-16).dump" 2>&1 ||
   { echo "imgui-interface: clang-query failed on $3" >&2; exit 255; }' \
  _ "$build" "$work/query" {} "$work"

# One name per reference, from each match's bindings: "n" the declaration, "s" its scope.
# A function's name carries the types of its parameters up to the first one with a default.
awk '
  function declared(line,   fields, i, name) {
    sub(/ 0x[0-9a-f]+ /, " ", line)
    gsub(/ <[^>]*>/, "", line)
    sub(/ prev 0x[0-9a-f]+/, "", line)
    if (match(line, /'"'"'.*/)) line = substr(line, 1, RSTART - 2)
    sub(/ definition$/, "", line)
    n = split(line, fields, " ")
    return fields[n]
  }
  function flush() {
    if (name == "") return
    full = (scope != "" ? scope "::" : "") name
    if (isFunction) full = full "(" params (variadic ? (params == "" ? "..." : ", ...") : "") ")"
    print full
    name = ""; scope = ""; params = ""; isFunction = 0; variadic = 0; defaulted = 0
  }
  /^Match #/ { flush(); binding = ""; next }
  /^Binding for "n":/ { binding = "n"; first = 1; next }
  /^Binding for "s":/ { binding = "s"; first = 1; next }
  binding == "" { next }
  first {
    first = 0
    kind = $1
    if (binding == "s") {
      if (kind ~ /^(NamespaceDecl|CXXRecordDecl|ClassTemplateSpecializationDecl)$/) scope = declared($0)
      next
    }
    name = declared($0)
    isFunction = (kind == "FunctionDecl" || kind == "CXXMethodDecl" || kind == "CXXConstructorDecl")
    if (isFunction && $0 ~ /\.\.\.\)'"'"'/) variadic = 1
    next
  }
  binding == "n" && isFunction && /^[|`]-ParmVarDecl/ {
    if (defaulted) next
    if ($0 ~ / cinit$/) { defaulted = 1; next }
    if (match($0, /'"'"'[^'"'"']*'"'"'/)) {
      type = substr($0, RSTART + 1, RLENGTH - 2)
      params = params (params == "" ? "" : ", ") type
    }
  }
  END { flush() }
' "$work"/*.dump >"$work/used"

# Macros: words starting with IM_ or IMGUI_ that imgui.h defines.
# The plugin uses Dear ImGui, so the dumps name imgui.h; a dump that no longer does would pass
# the macros unchecked, so it stops the check instead.
header=$(grep -ho '<[^:>]*/imgui\.h:' "$work"/*.dump | head -n 1 | tr -d '<:' || true)
if [ -z "$header" ]; then
  echo "imgui-interface: no dump names imgui.h, so its macros cannot be checked" >&2
  exit 2
fi
grep -o '^#define IM[A-Z0-9_]*' "$header" | cut -d' ' -f2 | sort -u >"$work/macros"
grep -rhow --include='*.cpp' --include='*.h' 'IM\(GUI\)\?_[A-Z0-9_]*' "$root/Ostrel" |
  sort -u | grep -Fxf "$work/macros" >>"$work/used" || true
sort -u "$work/used" -o "$work/used"

if $list_only; then
  cat "$work/used"
  exit 0
fi

status=0
# The list itself: every entry names a release no later than the newest allowed.
while read -r release name; do
  case $release in '' | '#'*) continue ;; esac
  if [ "$(printf '%s\n%s\n' "$release" "$newest" | sort -V | tail -n 1)" != "$newest" ]; then
    echo "imgui-interface: names.txt gives $name release $release, later than $newest" >&2
    status=1
  fi
done <"$here/names.txt"
grep -v '^\(#\|$\)' "$here/names.txt" | cut -d' ' -f2- | sort -u >"$work/allowed"
comm -23 "$work/used" "$work/allowed" >"$work/unknown"
if [ -s "$work/unknown" ]; then
  echo "imgui-interface: the plugin uses Dear ImGui names that names.txt does not hold" >&2
  echo "(the loader's Dear ImGui is 1.7x: use what $newest or earlier has, and add it with its release):" >&2
  sed 's/^/  /' "$work/unknown" >&2
  status=1
fi
if [ $status -eq 0 ]; then
  echo "imgui-interface: $(wc -l <"$work/used") Dear ImGui names in use, all in 1.7x ($newest or earlier)"
fi
exit $status

#!/usr/bin/env bash
# The manual pages and the shell completion as they are installed: man renders the pages without
# a warning and finds them by name, they say what --help says, and bash and zsh complete
# pramo-cli's commands, options, folders and files from the installed scripts. Exit 77 (skipped)
# only where a tool is missing.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in man zsh; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done
if [ ! -f /usr/share/bash-completion/bash_completion ]; then
  echo "SKIP: bash-completion is missing (scripts/setup installs it)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
cli=$prefix/bin/pramo-cli
zsh_dir=$(sed -n 's/^PRAMO_ZSH_COMPLETION_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
for f in share/man/man1/pramo.1.gz share/man/man1/pramo-cli.1.gz share/bash-completion/completions/pramo-cli \
         "$zsh_dir/_pramo-cli"; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

# Each page renders without a word from groff, and man finds it by name on the prefix's MANPATH.
export MANWIDTH=80 MAN_KEEP_FORMATTING=0 LC_ALL=C.UTF-8
for page in pramo pramo-cli; do
  file=$prefix/share/man/man1/$page.1.gz
  warnings=$(man --warnings=all -l "$file" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  [ "$(MANPATH=$prefix/share/man man -w "$page")" = "$file" ] || fail "man does not find $page by name"
  man -l "$file" | col -b >"$work/$page.txt"
  head -1 "$work/$page.txt" | grep -q "^${page^^}(1)" || fail "$page: the header is $(head -1 "$work/$page.txt")"
  grep -q "^       $page - " "$work/$page.txt" || fail "$page: no NAME line"
  version=$("$prefix/bin/$page" --version)
  grep -q "Pramo# ${version##* }" "$work/$page.txt" || fail "$page: the page is not of version ${version##* }"
done

# The page says what --help says: every usage line and every option of every command.
normal() { tr -s ' \n' ' '; }
pages_match() { # PAGE HELP_TEXT
  local page=$1 help=$2 line option
  while IFS= read -r line; do
    line=${line#Usage: }
    line=$(sed 's/^ *//' <<<"$line")
    [ -n "$line" ] || continue
    normal <"$work/$page.txt" | grep -qF -- "$line" || fail "$page: the page lacks the usage \"$line\""
  done < <(sed -n '/^Usage:/,/^$/p' <<<"$help")
  while IFS= read -r option; do
    normal <"$work/$page.txt" | grep -qF -- "$option" || fail "$page: the page lacks the option $option"
  done < <(sed -n '/^Options:/,/^$/p' <<<"$help" | grep -o -- ' -[-a-z]*' | sort -u)
}
pages_match pramo "$("$prefix/bin/pramo" --help)"
pages_match pramo-cli "$("$cli" --help)"
for command in tree text list search; do
  help=$("$cli" "$command" --help)
  pages_match pramo-cli "$help"
done

# Completion in both shells, from a folder with a folder and a file in it.
mkdir -p "$work/here/Notes/Home" && touch "$work/here/notes.txt"
cd "$work/here"
# LINE|offered, each word|not offered, each word
cases=(
  "pramo-cli |tree text list search|Notes"
  "pramo-cli tree --|--tree-file --help|--groups"
  "pramo-cli tree |Notes|notes.txt tree"
  "pramo-cli tree --tree-file |notes.txt|"
  "pramo-cli text |Notes notes.txt|"
  "pramo-cli list --|--groups --list-file|--tree-file"
  "pramo-cli list --list-file |notes.txt|"
  "pramo-cli search -|--data --titles -i -j|--groups"
  "pramo-cli search milk |Notes|notes.txt"
  "pramo-cli search --titles milk Notes/ |Notes|notes.txt"
)
for shell in bash zsh; do
  for c in "${cases[@]}"; do
    IFS='|' read -r line offered absent <<<"$c"
    if [ $shell = bash ]; then
      got=$(XDG_DATA_DIRS=$prefix/share bash -c 'source "$1"; offered "$2"' _ "$here/complete.bash" "$line") \
        || fail "bash does not complete \"$line\""
    else
      got=$(timeout 30 zsh -f "$here/complete.zsh" "$prefix/$zsh_dir" "$line") || fail "zsh does not complete \"$line\""
    fi
    got=$(sed 's#/$##' <<<"$got")
    for w in $offered; do
      grep -qxF -- "$w" <<<"$got" || fail "$shell: \"$line\" does not offer $w (it offers: $(echo $got))"
    done
    for w in $absent; do
      grep -qxF -- "$w" <<<"$got" && fail "$shell: \"$line\" offers $w (it offers: $(echo $got))"
    done
  done
done
echo "manual pages and completion in bash and zsh all right"

# zsh -f complete.zsh FPATH_FOLDER LINE: what zsh offers for LINE<Tab>, one a line, from a real
# interactive zsh on a pseudo-terminal with compinit and the completion found in FPATH_FOLDER.
zmodload zsh/zpty
# compinit reads no dump file and writes none: -D after -d (a -d after -D would dump again, by
# renaming a file over the one named).
scratch=$(mktemp -d)
trap 'zpty -d z 2>/dev/null; rm -rf $scratch' EXIT
zpty z zsh -f -i
zpty -w z "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -d ${(q)scratch}/none -D"
# Every match added is printed between markers that the typed lines themselves don't hold, and
# the end of the completion is marked too.
zpty -w z "L='<''<' R='>''>'"
zpty -w z 'compadd() { local -a m; local x; builtin compadd -O m "$@"; for x in $m; print -r -- "$L$x$R"; builtin compadd "$@"; }'
zpty -w z 'completion_done() { print -r -- "${L}completion done$R"; }; comppostfuncs=(completion_done)'
zpty -w z "cd ${(q)PWD}; print -r -- \"\${L}ready\$R\""
# Output up to the marker, for at most 20 s.
out=
wait_for() {
  local chunk i
  for i in {1..200}; do
    while zpty -r -t z chunk; do out+=$chunk; done
    [[ $out == *"<<$1>>"* ]] && return 0
    sleep 0.1
  done
  return 1
}
# Typed only once the shell waits at its prompt, so that no key reaches it while it starts.
wait_for ready || { print -u2 "zsh did not start: $out"; exit 1; }
zpty -w -n z "$2"$'\t'
wait_for 'completion done' || { print -u2 "zsh did not finish completing: $out"; exit 1; }
print -r -- "$out" | grep -ao '<<[^>]*>>' | sed 's/^<<//; s/>>$//' | grep -vx 'completion done\|ready' | sort -u

# zsh -f complete.zsh FPATH_FOLDER LINE: what zsh offers for LINE<Tab>, one a line, from a real
# interactive zsh on a pseudo-terminal with compinit and the completion found in FPATH_FOLDER.
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D -d /dev/null"
# Every match added is printed between markers that the typed lines themselves don't hold, and
# the end of the completion is marked too.
zpty -w z "L='<''<' R='>''>'"
zpty -w z 'compadd() { local -a m; local x; builtin compadd -O m "$@"; for x in $m; print -r -- "$L$x$R"; builtin compadd "$@"; }'
zpty -w z 'completion_done() { print -r -- "${L}completion done$R"; }; comppostfuncs=(completion_done)'
zpty -w z "cd ${(q)PWD}"
zpty -w -n z "$2"$'\t'
out=
for i in {1..300}; do
  while zpty -r -t z chunk; do out+=$chunk; done
  [[ $out == *'<<completion done>>'* ]] && break
  sleep 0.1
done
zpty -d z
[[ $out == *'<<completion done>>'* ]] || { print -u2 "zsh did not finish completing: $out"; exit 1; }
print -r -- "$out" | grep -ao '<<[^>]*>>' | sed 's/^<<//; s/>>$//' | grep -vx 'completion done' | sort -u

# Sourced by usage_test.sh: offered LINE prints, one a line, what bash offers for LINE, with the
# completion loaded as bash-completion loads it, by the command's name from XDG_DATA_DIRS.
source /usr/share/bash-completion/bash_completion
offered() {
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  read -ra COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  local spec
  spec=$(builtin complete -p "${COMP_WORDS[0]}" 2>/dev/null) || {
    _completion_loader "${COMP_WORDS[0]}"
    spec=$(builtin complete -p "${COMP_WORDS[0]}") || return 1
  }
  local function=${spec#*-F }
  function=${function%% *}
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

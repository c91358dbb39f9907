# tools/cardunit-service.sh: sourced by ./run.sh and tools/cabinets.sh (bash).
# card_unit_start SERVICE FOLDER [COMMAND] starts the card unit's service SERVICE (viderozeruz)
# in the background, serving FOLDER (the cards and the control FIFO FOLDER/control), under the
# key in VANTOR_CARDUNIT_KEY (1330 when unset), and sets card_pid. It returns 0 once the service
# serves the mailbox and 1, with a line on the standard error stream naming how to start
# COMMAND (./run.sh when not given) with a key of its own, when the service ended instead.
#
# The key is one for the whole machine. A second cabinet started under the key of one that
# runs gets no card unit of its own: its service refuses the mailbox that the other serves,
# and a game started then would post its commands into the other cabinet's unit, which is busy
# with that cabinet's own (a refused load shows the card error dialog). So the game must not
# be started when this returns 1.
#
# The control FIFO outlives the service that made it (and another run of the same tree may be
# reading it), so it tells nothing: the service's own line says when it serves. Its lines go
# on to the standard error stream as before; a copy of them is read for that line.
card_unit_start() {
  local service=$1 folder=$2 command=${3:-./run.sh} log fd copier
  log=$(mktemp "${TMPDIR:-/tmp}/vantor-cardunit.XXXXXX")
  exec {fd}> >(tee "$log" >&2)
  copier=$!
  "$service" --dir "$folder" 2>&"$fd" &
  card_pid=$!
  exec {fd}>&-
  until grep -q "^viderozeruz: serving the card unit" "$log"; do
    kill -0 "$card_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$card_pid" 2>/dev/null; then
    wait "$card_pid" 2>/dev/null || true
    # Its last lines are through before this one.
    wait "$copier" 2>/dev/null || true
    rm -f "$log"
    card_pid=
    echo "run.sh: the card unit's service did not start (its line above says why); with another" \
      "cabinet running on this machine under the card-unit key ${VANTOR_CARDUNIT_KEY:-1330}, start" \
      "this one with a key of its own: VANTOR_CARDUNIT_KEY=<number> $command" >&2
    return 1
  fi
  # The copy is read no more (tee writes on into the removed file until the service ends).
  rm -f "$log"
  return 0
}

#!/usr/bin/env bash
# tools/cabinets.sh --store|--online [options]: two cabinets on one machine, each in a network of
# its own. Every cabinet's store monitor binds UDP 13346 on the wildcard address, so the two
# cannot share one network namespace: the launcher makes a private user and network namespace
# (unshare, no root needed) whose bridge br0 is the shop's LAN and carries 10.0.0.1 (store and
# broadband router), 10.0.0.2 (the online service's host), 10.0.0.4 (the game servers) and
# 192.168.66.254 (gateway and DNS); each cabinet runs in a network namespace nested in it, its
# eth0 one end of a veth pair whose other end is on the bridge: 192.168.66.49 (seat 1) and
# 192.168.66.50 (seat 2). Nothing in it reaches the host's network.
#
#   --store     the two seats pair with each other without a server box
#   --online    vantor-servers runs on the bridge (authentication host, player database, event
#               and screenshot servers, server box) and both cabinets are seats of the server
#               box; the uploaded pictures go to <work>/servers/pictures
#
# Options:
#   --build DIR      the build folder (default build/release; the targets vantor, viderozeruz,
#                    vantor-data and, for --online, vantor-servers)
#   --source DIR     the run folder whose data tree the cabinets copy (default run/, written by
#                    tools/mkdata.sh first unless --no-mkdata)
#   --work DIR       where the cabinets' run folders go (default build/cabinets)
#   --event FILE     --online: the event server's current event (tools/servers/EventServer.h)
#   --ranked I:MS,.. --online: other players' times in the nationwide rankings of course index I
#                    before the cabinets come (vantor-servers --ranked)
#   --key-base K     the card units' mailbox keys: K for seat 1, K + 1 for seat 2 (default
#                    VANTOR_CARDUNIT_KEY + 1, or 1331)
#   --program CMD    runs CMD (in the run folder, with the cabinet's settings) in each cabinet
#                    in place of tools/bootloop.sh and vantor
#   --check          sets everything up and, in place of the program, prints each cabinet's
#                    address, routes, run folder and settings and whether the other seat and
#                    (online) the servers answer; then ends
#   --no-mkdata      the source's data tree is taken as it is
#
# Each cabinet N has the run folder <work>/cabinetN: the data tree, shader sources and
# renderer.ini of the source, its vantor.ini with a "Network" section of the namespace's
# addresses, its cabinet state (cards, key file, board.cfg with the carrier and the DHCP lease,
# the EEPROM's seat record through mkcabinet), boot/ (VANTOR_TESTMODE_ROOT) and tmp/
# (VANTOR_TEMP_DIR); its card unit's service (viderozeruz) and the program log to cardunit.log
# and vantor.log there, the sequences it runs to flow.log (VANTOR_FLOW_LOG). Both windows open
# on $DISPLAY (a private Xvfb when there is none).
# Ctrl-C or SIGTERM end both cabinets and the servers.
set -euo pipefail
self=$(readlink -f "$0")
root=$(cd "$(dirname "$self")/.." && pwd)

die() { echo "cabinets.sh: $*" >&2; exit 1; }

readonly kSeatAddress=(unused 192.168.66.49 192.168.66.50)
readonly kGateway=192.168.66.254
readonly kRouter=10.0.0.1
readonly kServiceHost=10.0.0.2
readonly kGameServers=10.0.0.4
readonly kEventPort=22929
readonly kDatabasePort=21876
readonly kScreenshotPort=2468

# The settings each cabinet runs with (exported in its namespace before its programs start).
cabinet_environment() { # <seat> <run folder> <key>
  export ZUVO_DIR=$2
  export VANTOR_CARDUNIT_KEY=$3
  export VANTOR_CABINET_DIR=$2/cabinet-state
  export VANTOR_NET_INTERFACE=eth0
  export VANTOR_TEMP_DIR=$2/tmp/
  export VANTOR_TESTMODE_ROOT=$2/boot
  export VANTOR_FLOW_LOG=$2/flow.log
  export VANTOR_NET_ROUTER_HOST=$kRouter
  export VANTOR_NET_BROADBAND_HOST=$kRouter
  export VANTOR_NET_STORE_NETWORK=192.168.66.0/24
  export VANTOR_SERVICE_AUTH_HOST=$kServiceHost
  export VANTOR_SERVICE_BILLING_HOST=$kServiceHost
}

# ---- Inside a cabinet's namespace -------------------------------------------------------------
# __cabinet <seat> <run folder> <key> <go file> <mode> <build> <check|program|-> [program args]
if [ "${1:-}" = "__cabinet" ]; then
  seat=$2 dir=$3 key=$4 go=$5 mode=$6 build=$7 what=$8
  shift 8
  # The hub moves eth0 in and addresses it, then says go.
  for _ in $(seq 600); do [ -e "$go" ] && break; sleep 0.05; done
  [ -e "$go" ] || die "seat $seat: the network was not set up"
  cabinet_environment "$seat" "$dir" "$key"
  cd "$dir"
  # Started as ./run.sh starts it: back once it serves (a control pipe may be left from an
  # earlier run), or at once when another service holds the key. Its lines go to its log.
  . "$root/tools/cardunit-service.sh"
  card_unit_start "$build/cabinet/cardunit/viderozeruz" "$VANTOR_CABINET_DIR/cardunit" tools/cabinets.sh \
    2>"$dir/cardunit.log" || die "seat $seat: the card unit's service ended: $(cat "$dir/cardunit.log")"
  card=$card_pid
  trap 'kill -TERM "$card" 2>/dev/null || true; wait "$card" 2>/dev/null || true' EXIT
  mkdir -p "$VANTOR_TESTMODE_ROOT" "$VANTOR_TEMP_DIR"
  if [ "$what" = check ]; then
    other=$((3 - seat))
    # A refused connection is an answer: the peer is reachable; silence or no route is not.
    reach() {
      local out
      out=$(timeout 5 bash -c "exec 3<>/dev/tcp/$1/$2" 2>&1) && { echo answers; return; }
      case "$out" in *refused*) echo answers ;; *) echo silent ;; esac
    }
    # A server must take the connection.
    listens() { timeout 5 bash -c "exec 3<>/dev/tcp/$1/$2" 2>/dev/null && echo listens || echo silent; }
    echo "seat $seat address $(ip -4 -o addr show dev eth0 | awk '{ print $4 }')"
    echo "seat $seat route $(ip route get "$kGameServers" | head -1 | awk '{ print $2, $3, $4, $5 }')"
    echo "seat $seat run $PWD"
    files=
    for entry in data shader vantor.ini renderer.ini cabinet-state/board.cfg cabinet-state/eeprom.bin \
      cabinet-state/gameserver.keys; do
      [ -e "$entry" ] && files+="$entry "
    done
    echo "seat $seat files $files"
    echo "seat $seat key $VANTOR_CARDUNIT_KEY card-unit $([ -p cabinet-state/cardunit/control ] && echo open || echo closed)"
    echo "seat $seat settings $VANTOR_NET_INTERFACE $VANTOR_TEMP_DIR $VANTOR_TESTMODE_ROOT $VANTOR_CABINET_DIR"
    echo "seat $seat network $(sed -n '/^\[ Network \]/,$p' vantor.ini | grep -c ' = ') $(grep -E '^(PAIR_CABINET_ADDR|EVENT_SERVER_ADDR_4) = ' vantor.ini | tr '\n' ' ')"
    echo "seat $seat board $(grep -E '^(eth_carrier|dhcp|dhcp_address) ' cabinet-state/board.cfg | tr -s ' ' | tr '\n' ' ')"
    echo "seat $seat other-seat $(reach "${kSeatAddress[$other]}" 1)"
    if [ "$mode" = online ]; then
      echo "seat $seat event-server $(reach "$kGameServers" "$kEventPort")"
      echo "seat $seat player-database $(reach "$kGameServers" "$kDatabasePort")"
      echo "seat $seat screenshot-server $(listens "$kGameServers" "$kScreenshotPort")"
    fi
    # Each seat's namespace stays until the other seat has reached it.
    touch "$dir/.checked"
    for _ in $(seq 200); do [ -e "$(dirname "$dir")/cabinet$other/.checked" ] && break; sleep 0.05; done
    exit 0
  fi
  if [ "$what" = program ]; then
    "$@" &
  else
    "$root/tools/bootloop.sh" "$VANTOR_TESTMODE_ROOT/torvboot/test" "$build/vantor" >"$dir/vantor.log" 2>&1 &
  fi
  run=$!
  # SIGTERM and Ctrl-C are passed on; the program ends by itself.
  trap 'kill -TERM "$run" 2>/dev/null || true' TERM INT
  status=0
  while :; do
    if wait "$run"; then status=0; else status=$?; fi
    kill -0 "$run" 2>/dev/null || break
  done
  # A program that ends by itself says nothing more: its status tells an exit from a signal (128 + n).
  echo "cabinets.sh: seat $seat's program ended with status $status" >&2
  exit "$status"
fi

# ---- The hub: the private user and network namespace ----------------------------------------
# __hub <mode> <work> <build> <key base> <keys> <event file|-> <check|program|-> [program args]
if [ "${1:-}" = "__hub" ]; then
  mode=$2 work=$3 build=$4 keybase=$5 keys=$6 event=$7 what=$8
  shift 8
  ip link set lo up
  ip link add br0 type bridge || die "no bridge can be made in the private network"
  ip link set br0 up
  for address in "$kGateway/24" "$kRouter/24" "$kServiceHost/24" "$kGameServers/24"; do
    ip addr add "$address" dev br0
  done
  servers=
  pids=()
  cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "$servers" ]; then
      kill -TERM "$servers" 2>/dev/null || true
      wait "$servers" 2>/dev/null || true
    fi
  }
  trap cleanup EXIT
  trap 'exit 130' INT TERM
  if [ "$mode" = online ]; then
    records="$work/servers/records"
    mkdir -p "$records"
    chmod 700 "$work/servers" "$records"
    args=(--keys "$keys" --records "$records" --game-address "$kGameServers" --auth-address "$kServiceHost"
      --box-address "$kRouter" --box-broadcast 192.168.66.255 --pictures "$work/servers/pictures"
      --screenshot-port "$kScreenshotPort")
    [ "$event" = - ] || args+=(--event "$event")
    [ -z "${VANTOR_SERVERS_RANKED:-}" ] || args+=(--ranked "$VANTOR_SERVERS_RANKED")
    # The seats' issued online cards belong to players the database must know (a player
    # already on record is left as it is).
    for seat in 1 2; do
      cards="$work/cabinet$seat/cabinet-state/cardunit/cards"
      [ -d "$cards" ] || continue
      "$build/tools/servers/vantor-servers" --records "$records" --enrol "$cards" >>"$work/servers/enrol.log" 2>&1 ||
        { cat "$work/servers/enrol.log" >&2; die "the cards of seat $seat could not be put on record"; }
    done
    "$build/tools/servers/vantor-servers" "${args[@]}" >"$work/servers/servers.log" 2>&1 &
    servers=$!
    for _ in $(seq 200); do
      grep -q "event server on" "$work/servers/servers.log" 2>/dev/null && break
      kill -0 "$servers" 2>/dev/null || { cat "$work/servers/servers.log" >&2; die "vantor-servers did not start"; }
      sleep 0.05
    done
    echo "cabinets.sh: servers up ($work/servers/servers.log)"
  fi
  own=$(readlink /proc/self/ns/net)
  for seat in 1 2; do
    dir="$work/cabinet$seat"
    go="$dir/.network-ready"
    unshare --net -- "$self" __cabinet "$seat" "$dir" $((keybase + seat - 1)) "$go" "$mode" "$build" "$what" "$@" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
      ns=$(readlink "/proc/$pid/ns/net" 2>/dev/null || true)
      [ -n "$ns" ] && [ "$ns" != "$own" ] && break
      sleep 0.01
    done
    [ "$ns" != "$own" ] || die "seat $seat: no network namespace of its own"
    ip link add "seat$seat" type veth peer name eth0 netns "$pid"
    ip link set "seat$seat" master br0 up
    nsenter --net="/proc/$pid/ns/net" sh -e -c "
      ip link set lo up
      ip addr add ${kSeatAddress[$seat]}/24 dev eth0
      ip link set eth0 up
      ip route add default via $kGateway"
  done
  # Both seats are on the LAN before either starts.
  for seat in 1 2; do touch "$work/cabinet$seat/.network-ready"; done
  status=0
  for pid in "${pids[@]}"; do
    if wait "$pid"; then :; else status=$?; fi
  done
  pids=()
  exit "$status"
fi

# ---- The launcher -----------------------------------------------------------------------------
mode= build="$root/build/release" source="$root/run" work="$root/build/cabinets" event=- what=- mkdata=1
keybase=$(( ${VANTOR_CARDUNIT_KEY:-1330} + 1 ))
# Set for the hub by --ranked only.
unset VANTOR_SERVERS_RANKED
program=()
while [ $# -gt 0 ]; do
  case "$1" in
    --store) mode=store ;;
    --online) mode=online ;;
    --build) build=$(readlink -f "${2:?--build DIR}"); shift ;;
    --source) source=$(readlink -f "${2:?--source DIR}"); shift ;;
    --work) work=$(readlink -m "${2:?--work DIR}"); shift ;;
    --event) event=$(readlink -f "${2:?--event FILE}"); shift ;;
    --ranked) export VANTOR_SERVERS_RANKED="${2:?--ranked INDEX:MS[,MS...]}"; shift ;;
    --key-base) keybase=${2:?--key-base K}; shift ;;
    --check) what=check ;;
    --no-mkdata) mkdata= ;;
    --program) shift; what=program; program=("$@"); break ;;
    *) die "unknown option $1 (see the head of tools/cabinets.sh)" ;;
  esac
  shift
done
[ -n "$mode" ] || die "say --store or --online"
[[ "$keybase" =~ ^[0-9]+$ ]] || die "--key-base takes a number"
[ "$event" = - ] || [ "$mode" = online ] || die "--event needs --online"
[ -z "${VANTOR_SERVERS_RANKED:-}" ] || [ "$mode" = online ] || die "--ranked needs --online"
[ "$event" = - ] || [ -f "$event" ] || die "no event file $event"
for tool in unshare nsenter ip timeout; do
  command -v "$tool" >/dev/null || die "$tool is missing (util-linux, iproute2, coreutils)"
done
if ! refusal=$(unshare --user --map-root-user --net true 2>&1); then
  die "this machine refuses a private user and network namespace (unshare: ${refusal:-no reason given}); the two cabinets need one each, so nothing was started"
fi
needed=("$build/cabinet/cardunit/viderozeruz" "$build/vantor-data-writers.txt")
[ "$what" = - ] && needed+=("$build/vantor")
[ "$mode" = online ] && needed+=("$build/tools/servers/vantor-servers")
for file in "${needed[@]}"; do
  [ -e "$file" ] || die "$file is missing: build the targets vantor viderozeruz vantor-data vantor-servers in $build"
done
mkcabinet=$(awk -F '\t' '$1 == "mkcabinet" { print $2 }' "$build/vantor-data-writers.txt")
[ -x "$mkcabinet" ] || die "mkcabinet is missing: build the target vantor-data in $build"
if [ -n "$mkdata" ]; then
  "$root/tools/mkdata.sh" "$build" "$source/data"
fi
for entry in data shader vantor.ini renderer.ini cabinet-state/gameserver.keys; do
  [ -e "$source/$entry" ] || die "$source/$entry is missing: the source run folder holds no data tree"
done

# The run folders: the data tree is brought up to date, the cabinet state (cards, keys) copied
# the first time and kept, the seat's settings written every time.
for seat in 1 2; do
  dir="$work/cabinet$seat"
  mkdir -p "$dir/boot" "$dir/tmp" "$dir/cabinet-state"
  for entry in data shader renderer.ini; do
    cp -a -u "$source/$entry" "$dir/"
  done
  cp -a -n "$source/cabinet-state/." "$dir/cabinet-state/"
  # The servers certify with the source's key file: the cabinets carry the same.
  cp -a "$source/cabinet-state/gameserver.keys" "$dir/cabinet-state/"
  rm -f "$dir/.network-ready" "$dir/.checked"
  chmod 600 "$dir/cabinet-state/gameserver.keys"
  address=${kSeatAddress[$seat]}
  other=${kSeatAddress[$((3 - seat))]}
  {
    cat "$source/vantor.ini"
    echo
    echo "[ Network ]"
    echo "ROUTER_HOST = $kRouter"
    echo "CONNECTION_TEST = 1"
    for kind in MATCH USERDB EVENT SCREENSHOT; do
      echo "${kind}_SERVER_ADDR_4 = $kGameServers"
    done
    echo "USERDB_SERVER_PORT_TCP_4 = $kDatabasePort"
    echo "EVENT_SERVER_PORT_TCP_4 = $kEventPort"
    echo "SCREENSHOT_SERVER_PORT_TCP = $kScreenshotPort"
    # The match server keeps one port pair per cabinet (vantor-servers --match-pairs, from
    # 6666/12353/12354 in steps of two): each seat takes its own.
    echo "MATCH_SERVER_PORT_TCP_4 = $((6666 + 2 * (seat - 1)))"
    echo "MATCH_SERVER_PORT_UDP_SEND_4 = $((12353 + 2 * (seat - 1)))"
    echo "MATCH_SERVER_PORT_UDP_RECV_4 = $((12354 + 2 * (seat - 1)))"
    echo "PAIR_CABINET_ADDR = $other"
    echo "STOREDB_SERVER_PORT_TCP = 11876"
  } >"$dir/vantor.ini"
  cat >"$dir/cabinet-state/board.cfg" <<EOF
# Seat $seat of tools/cabinets.sh --$mode: a board of its own, the cable plugged in, and the
# shop's DHCP server leases the seat's address.
main_board_id = VNTR-000000$seat
media_board_id = VMDA-000000$seat
eth_carrier = 1
if_mode = $([ "$mode" = online ] && echo dhcp || echo static)
if_address = $address
if_netmask = 255.255.255.0
if_gateway = $kGateway
if_dns1 = $kGateway
dhcp = lease
dhcp_busy_polls = 1
dhcp_address = $address
dhcp_netmask = 255.255.255.0
dhcp_gateway = $kGateway
dhcp_dns1 = $kGateway
EOF
  seatargs=(--seat "$seat")
  [ "$mode" = online ] && seatargs+=(--server-box)
  "$mkcabinet" "$dir/cabinet-state" "${seatargs[@]}" >/dev/null || die "seat $seat: the EEPROM's seat record cannot be written"
done

xvfb_dir=
if [ "$what" = - ] && [ -z "${DISPLAY:-}" ]; then
  xvfb_dir="$work/xvfb"
  "$root/tools/xvfb-fixture.sh" start "$xvfb_dir" >/dev/null
  export DISPLAY=":$(cat "$xvfb_dir/display")"
  echo "cabinets.sh: no DISPLAY; the two windows open on a private Xvfb at $DISPLAY"
fi
stop_xvfb() { [ -z "$xvfb_dir" ] || "$root/tools/xvfb-fixture.sh" stop "$xvfb_dir"; }
trap stop_xvfb EXIT

if [ "$what" = - ]; then
  echo "cabinets.sh: seat 1 (${kSeatAddress[1]}) in $work/cabinet1, seat 2 (${kSeatAddress[2]}) in $work/cabinet2 ($mode)"
  for seat in 1 2; do
    echo "  seat $seat's card unit: cd $work/cabinet$seat && VANTOR_CARDUNIT_KEY=$((keybase + seat - 1))" \
      "VANTOR_CABINET_DIR=\$PWD/cabinet-state $build/cabinet/cardunit/viderozeruz insert 5a00000$seat"
  done
fi
set +e
unshare --user --map-root-user --net -- "$self" __hub "$mode" "$work" "$build" "$keybase" \
  "$source/cabinet-state/gameserver.keys" "$event" "$what" "${program[@]}" &
hub=$!
trap 'kill -TERM "$hub" 2>/dev/null || true' INT TERM
while :; do
  wait "$hub"
  status=$?
  kill -0 "$hub" 2>/dev/null || break
done
exit "$status"

#!/usr/bin/env bash
# check-cabinets.sh <source root> <build> <scratch>: runs tools/cabinets.sh --check with --store
# and with --online on a small source run folder and checks what each seat reports from inside
# its own network namespace: its seat address on eth0, the route to the game servers through
# the gateway, its own run folder with the copied tree and written state, its own card unit
# mailbox key (the service open), the per-cabinet settings, the "Network" section, board.cfg's
# carrier and lease, the EEPROM's seat record, that the other seat answers and (online) that
# the servers answer. Status 77 (skipped) where user namespaces are refused.
set -euo pipefail
root=$1 build=$2
scratch="$3/$$"
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
if ! reason=$(unshare --user --map-root-user --net true 2>&1); then
  echo "skipped: no private user and network namespace here: $reason"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
writer() { awk -F '\t' -v name="$1" '$1 == name { print $2 }' "$build/vantor-data-writers.txt"; }

source="$scratch/source"
mkdir -p "$source/data/GAME" "$source/shader/Cg" "$source/cabinet-state"
echo marker >"$source/data/GAME/marker.txt"
printf '[ Graphics ]\nWidth = 1360\n' >"$source/vantor.ini"
printf '[ Renderer ]\n' >"$source/renderer.ini"
"$(writer mkgamekeys)" "$source/cabinet-state/gameserver.keys" >/dev/null
keybase=$((40000 + ($$ % 10000) * 2))

# The launcher refuses to run without a mode and names what is missing.
if "$root/tools/cabinets.sh" --check --no-mkdata --source "$source" --work "$scratch/work" 2>"$scratch/err"; then
  fail "ran without a mode"
fi
grep -q "say --store or --online" "$scratch/err" || fail "no reason for the missing mode: $(cat "$scratch/err")"

# The seat byte: record offset 35 after the region's 4-byte check word at the EEPROM user area (4096).
eeprom_seat() { od -An -tu1 -j4135 -N1 "$1/cabinet-state/eeprom.bin" | tr -d ' '; }
# The network record's flags (bit 0: DHCP) after its 4-byte check word, in both of its copies
# (0x80 and 0xC0).
eth0_flags() { echo $(($(od -An -tu4 -j132 -N4 "$1/cabinet-state/eeprom.bin") & 1))$(($(od -An -tu4 -j196 -N4 "$1/cabinet-state/eeprom.bin") & 1)); }

for mode in store online; do
  work="$scratch/work-$mode"
  out="$scratch/$mode.txt"
  "$root/tools/cabinets.sh" "--$mode" --check --no-mkdata --build "$build" --source "$source" --work "$work" \
    --key-base "$keybase" >"$out" 2>&1 || { cat "$out"; fail "--$mode --check failed"; }
  cat "$out"
  expect() { grep -qxF -- "$1" "$out" || fail "--$mode: no line \"$1\""; }
  expect_match() { grep -qE -- "$1" "$out" || fail "--$mode: no line like \"$1\""; }
  for seat in 1 2; do
    address=192.168.66.$((48 + seat))
    other=192.168.66.$((51 - seat))
    dir="$work/cabinet$seat"
    expect "seat $seat address $address/24"
    expect "seat $seat route via 192.168.66.254 dev eth0"
    expect "seat $seat run $dir"
    expect "seat $seat files data shader vantor.ini renderer.ini cabinet-state/board.cfg cabinet-state/eeprom.bin cabinet-state/gameserver.keys "
    expect "seat $seat key $((keybase + seat - 1)) card-unit open"
    expect "seat $seat settings eth0 $dir/tmp/ $dir/boot $dir/cabinet-state"
    expect_match "^seat $seat network [0-9]+ EVENT_SERVER_ADDR_4 = 10.0.0.4 PAIR_CABINET_ADDR = $other $"
    expect "seat $seat board eth_carrier = 1 dhcp = lease dhcp_address = $address "
    expect "seat $seat other-seat answers"
    [ "$(cat "$dir/data/GAME/marker.txt")" = marker ] || fail "--$mode: seat $seat's data tree was not copied"
    cmp -s "$source/cabinet-state/gameserver.keys" "$dir/cabinet-state/gameserver.keys" || fail "seat $seat's key file"
    [ "$(stat -c %a "$dir/cabinet-state/gameserver.keys")" = 600 ] || fail "seat $seat's key file is not owner-only"
    # The seat record: bit 7 without a server box, the seat in the low bits.
    want=$seat
    [ "$mode" = store ] && want=$((128 + seat))
    [ "$(eeprom_seat "$dir")" = "$want" ] || fail "--$mode: seat $seat's EEPROM seat record is $(eeprom_seat "$dir"), not $want"
    if [ "$mode" = online ]; then
      # A seat of the server box takes the store's DHCP lease.
      [ "$(eth0_flags "$dir")" = 11 ] || fail "--online: seat $seat's network record is not set to DHCP"
      expect "seat $seat event-server answers"
      expect "seat $seat player-database answers"
      expect "seat $seat screenshot-server listens"
    fi
  done
done
grep -q "event server on 10.0.0.4:22929" "$scratch/work-online/servers/servers.log" || fail "the servers' log: $(cat "$scratch/work-online/servers/servers.log")"
[ "$(stat -c %a "$scratch/work-online/servers/records")" = 700 ] || fail "the record folder is not owner-only"
grep -q "screenshot server on 10.0.0.4:2468, pictures in $scratch/work-online/servers/pictures" \
  "$scratch/work-online/servers/servers.log" || fail "no screenshot server in the servers' log"
[ "$(stat -c %a "$scratch/work-online/servers/pictures")" = 700 ] || fail "the picture folder is not owner-only"
echo "cabinets launcher: both modes checked"

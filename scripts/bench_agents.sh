#!/usr/bin/env bash
# The agents' figures: AGENTS agents of DEVICES simulated devices each (default 20 x 500) into
# one Mosquitto, all on the loopback of a network namespace of this script's own (root). Says
# the time from the agents' start to a complete inventory in scan --broker, each agent's CPU
# per round and its memory.
# usage: scripts/bench_agents.sh BUILD_DIR [AGENTS] [DEVICES]
set -euo pipefail
build=$(cd "$1" && pwd)
agents=${2:-20}
devices=${3:-500}
interval=5
ns="lnx-bench-$$"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  ip netns del "$ns" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ip netns add "$ns"
ip -n "$ns" link set lo up
run() { ip netns exec "$ns" "$@"; }
port=18830
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\nmax_queued_messages 0\n' \
  "$port" >"$work/mosquitto.conf"
run mosquitto -c "$work/mosquitto.conf" >"$work/broker.log" 2>&1 &
pids+=($!)
broker=$!
sleep 1
for ((i = 1; i <= agents; i++)); do
  run "$build/devsim" --bind 127.0.0.1 --port $((40000 + i)) --count "$devices" --quiet \
    >"$work/devsim$i.out" 2>&1 &
  pids+=($!)
done
sleep 2
start=$(date +%s.%N)
declare -a agent_pids
for ((i = 1; i <= agents; i++)); do
  run "$build/lanorix-cli" agent --broker "mqtt://127.0.0.1:$port" --segment "seg$i" \
    --broadcast 127.255.255.255 --device-port $((40000 + i)) --local-port $((41000 + i)) \
    --interval "$interval" --profile "$work/none.ini" >"$work/agent$i.log" 2>&1 &
  pids+=($!)
  agent_pids+=($!)
done
want=$((agents * devices))
while :; do
  got=$(run "$build/lanorix-cli" scan --broker "mqtt://127.0.0.1:$port" 2>/dev/null | wc -l)
  [[ $got -ge $want ]] && break
  (($(date +%s) - ${start%.*} < 300)) || { echo "only $got of $want devices after 300 s"; exit 1; }
  sleep 0.5
done
complete=$(echo "$(date +%s.%N) - $start" | bc)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The agents themselves (ip netns exec may stand between), and the broker.
agent_pids=()
for pid in $(ip netns pids "$ns"); do
  case $(cat "/proc/$pid/comm") in
    lanorix-cli) agent_pids+=("$pid") ;;
    mosquitto) broker=$pid ;;
  esac
done
hz=$(getconf CLK_TCK)
before=()
for pid in "${agent_pids[@]}"; do before+=("$(ticks "$pid")"); done
rounds=4
sleep $((rounds * interval))
cpu=0
for k in "${!agent_pids[@]}"; do
  cpu=$((cpu + $(ticks "${agent_pids[$k]}") - before[k]))
done
rss=0
for pid in "${agent_pids[@]}"; do
  r=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
  ((r > rss)) && rss=$r
done
broker_rss=$(awk '/VmRSS/ { print $2 }' "/proc/$broker/status")
scan_start=$(date +%s.%N)
run "$build/lanorix-cli" scan --broker "mqtt://127.0.0.1:$port" --format json >"$work/all.json"
scan_s=$(echo "$(date +%s.%N) - $scan_start" | bc)
echo "agents $agents x devices $devices: complete inventory in scan --broker after ${complete} s;" \
  "CPU per agent per round $(echo "scale=1; 1000 * $cpu / $hz / $agents / $rounds" | bc) ms;" \
  "agents ${#agent_pids[@]}, largest RSS ${rss} KiB; broker RSS ${broker_rss} KiB; one scan --broker of $want devices ${scan_s} s"

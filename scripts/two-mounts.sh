#!/usr/bin/env bash
# Mounts one folder twice over loopback SSH (sshfs), as two computers of a
# lab mount one shared folder, and runs the results-log test that writes
# into it from both. Needs root (or FUSE and a free port), sshfs and
# openssh-server; a machine without them skips the test in ./test.
#   scripts/two-mounts.sh [TEST-BINARY]   (default build-test/core/core_tests)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests="${1:-$root/build-test/core/core_tests}"
for tool in sshfs /usr/sbin/sshd ssh-keygen fusermount; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install sshfs openssh-server)"; exit 2; }
done

work="$(mktemp -d)"
port=$((20000 + RANDOM % 20000))
cleanup() {
  fusermount -u "$work/one" 2>/dev/null || true
  fusermount -u "$work/two" 2>/dev/null || true
  [ -f "$work/sshd.pid" ] && kill "$(cat "$work/sshd.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/shared" "$work/one" "$work/two"
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
cat >"$work/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
PermitRootLogin prohibit-password
PasswordAuthentication no
StrictModes no
UsePAM no
Subsystem sftp internal-sftp
CONF
mkdir -p /run/sshd 2>/dev/null || true
/usr/sbin/sshd -f "$work/sshd_config" -E "$work/sshd.log"
for _ in $(seq 50); do [ -f "$work/sshd.pid" ] && break; sleep 0.1; done

opts="${SSHFS_OPTIONS:+$SSHFS_OPTIONS,}port=$port,IdentityFile=$work/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null"
sshfs -o "$opts" "$(id -un)@127.0.0.1:$work/shared" "$work/one"
sshfs -o "$opts" "$(id -un)@127.0.0.1:$work/shared" "$work/two"
TUTOR_TWO_MOUNTS="$work/one:$work/two:$work/shared" "$tests" --gtest_filter='LogWriters.TwoMountsOfOneFolder'

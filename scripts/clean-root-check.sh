#!/usr/bin/env bash
# Runs the README's two commands exactly as written where they must work: a
# fresh Debian 12 root that has only what a default install has (no make, no
# compiler), with a clean clone of this checkout in the home of a user who
# has passwordless sudo and no terminal. Any prompt fails the check: with no
# terminal and no input, sudo, apt and debconf cannot ask and give up.
#   1. ./run, under an Xvfb of the check's own, until mixpaint's window opens;
#   2. ./test, until the stage STOP_AFTER has passed.
# Prints how long each step took. Needs root (debootstrap, chroot, mounts)
# and the network to the Debian archive the machine's apt is configured
# with. Took 320 s on 2 cores (debootstrap 42 s, ./run 70 s, ./test's
# packages and debug stage 200 s; 248 s on 4), which would take make test
# past its 30 minutes on 2 cores: so it is a script, not one of its stages.
#   STOP_AFTER  the last stage of ./test to wait for (default "debug (GCC)")
#   CPUS        the cores the root's commands may use (default 0-3; nproc
#               in the root, and so the build's jobs, follows)
#   KEEP=1      keep the root (its folder is printed) instead of removing it
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
self=$checkout/scripts/clean-root-check.sh
stop_after=${STOP_AFTER:-debug (GCC)}
cpus=${CPUS:-0-3}
user=newcomer

if [ "$(id -u)" -ne 0 ]; then
  echo "clean-root-check: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
# The root's mounts in a mount namespace of the check's own, so that none of
# them reaches the machine's and all of them end with the check.
if [ -z "${MIXPAINT_CLEAN_ROOT_NAMESPACE:-}" ]; then
  MIXPAINT_CLEAN_ROOT_NAMESPACE=1 exec unshare --mount --propagation private "$self" "$@"
fi

took() { echo "=== $1: $(($SECONDS - $2)) s"; }

# The machine's Debian archive: the first source of the bookworm suite, in
# one-line (.list) or deb822 (.sources) form.
mirror=$(
  {
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      sed 's/\[[^]]*\]//' | awk '$3 == "bookworm" { print $2 }'
    awk 'BEGIN { RS = ""; FS = "\n" }
      { uri = ""; ours = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { split($i, f, " "); uri = f[2] }
          if ($i ~ /^Suites:/) { n = split($i, f, " "); for (j = 2; j <= n; j++) if (f[j] == "bookworm") ours = 1 }
        }
        if (ours && uri != "") print uri }' /etc/apt/sources.list.d/*.sources 2>/dev/null
  } | head -n 1
)
if [ -z "$mirror" ]; then
  echo "clean-root-check: no bookworm source in /etc/apt/sources.list or sources.list.d" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root=$(mktemp -d /var/tmp/mixpaint-clean-root-XXXXXX)
chmod 0755 "$root"  # its /, which every user of the root enters
mounted=()
cleanup() {
  local status=$?
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
  # Never remove through a mount still in place (the host's /dev).
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "clean-root-check: $root still has mounts; left in place" >&2
  elif [ "${KEEP:-0}" = 1 ]; then
    echo "clean-root-check: the root is kept in $root"
  else
    rm -rf "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
mount_in_root() {  # mount_in_root TARGET MOUNT-ARGS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

started=$SECONDS
step=$SECONDS
echo "=== debootstrap bookworm from $mirror into $root"
# minbase, plus what cloning and a user with sudo need: git and sudo.
debootstrap --variant=minbase --include=git,sudo,ca-certificates bookworm "$root" "$mirror" \
  >"$root.debootstrap.log" 2>&1 || { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
took debootstrap "$step"

step=$SECONDS
# The machine's own sources (updates and security too), as a default
# install has them, and its name server.
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  if [ -f "$f" ]; then cp "$f" "$root$f"; fi
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
# Shared memory of the root's own (the compositor's buffers are there).
mount_in_root /dev/shm -t tmpfs -o mode=1777 tmpfs
mount_in_root /tmp -t tmpfs tmpfs

chroot "$root" useradd --create-home --shell /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"
git clone -q --no-local "$checkout" "$root/home/$user/mixpaint"
chroot "$root" chown -R "$user:$user" "/home/$user/mixpaint"
# The check's own tools, to see the window: an X server and xdotool. They
# are no build tools; ./run installs what it needs itself.
chroot "$root" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends xvfb xdotool' >/dev/null
took "root set up (user, clone, Xvfb)" "$step"

# A command in the root as the user: a session of its own without a
# terminal, no input, a login's environment.
as_user() {
  taskset -c "$cpus" chroot "$root" setsid -w runuser -u "$user" -- \
    env -i HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin "$@" </dev/null
}

step=$SECONDS
echo "=== ./run, until the window opens"
if ! as_user bash -c '
  set -u
  cd ~/mixpaint
  Xvfb -displayfd 5 -nolisten tcp -screen 0 1280x1024x24 5>/tmp/display 2>/tmp/xvfb.log &
  for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.1; done
  export DISPLAY=:$(cat /tmp/display)
  setsid ./run >/tmp/run.log 2>&1 &
  run=$!
  status=1
  for _ in $(seq 3600); do
    if ! kill -0 "$run" 2>/dev/null; then
      wait "$run"; echo "./run ended ($?) before its window opened"; break
    fi
    if window=$(xdotool search --class "^mixpaint$" 2>/dev/null | head -n 1) && [ -n "$window" ]; then
      echo "the window $window opened"; status=0; break
    fi
    sleep 0.5
  done
  kill -- -"$run" 2>/dev/null
  tail -n 5 /tmp/run.log
  [ "$status" -eq 0 ] || cat /tmp/run.log
  exit "$status"
'; then
  echo "clean-root-check: ./run failed in the clean root" >&2
  exit 1
fi
took "./run up to the window" "$step"

step=$SECONDS
echo "=== ./test, until its stage '$stop_after' has passed"
if ! as_user env STOP_AFTER="$stop_after" bash -c '
  set -u
  cd ~/mixpaint
  setsid ./test >/tmp/test.log 2>&1 &
  test=$!
  status=1
  for _ in $(seq 14400); do
    if grep -q "^=== $STOP_AFTER: passed in [0-9]* s$" /tmp/test.log; then
      status=0; break
    fi
    if ! kill -0 "$test" 2>/dev/null; then
      wait "$test" && status=0; break
    fi
    sleep 0.5
  done
  kill -- -"$test" 2>/dev/null
  grep "^===" /tmp/test.log
  [ "$status" -eq 0 ] || tail -n 60 /tmp/test.log
  exit "$status"
'; then
  echo "clean-root-check: ./test failed in the clean root" >&2
  exit 1
fi
took "./test up to '$stop_after'" "$step"
echo "clean-root-check: the README's commands work in a clean Debian 12 root ($((SECONDS - started)) s in all)"

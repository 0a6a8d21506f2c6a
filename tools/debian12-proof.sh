#!/bin/sh
# Follows the README's quick start on a minimal Debian 12, as a newcomer
# would: a debootstrap minbase system (made once, kept as DIR/base) is copied
# afresh to DIR/root, with `::1 localhost` in /etc/hosts as Debian's
# installer writes it; git is installed there and BRANCH of this repository
# is cloned from a git bundle. Then the README's three commands run in its
# order (tools/debian12-proof-steps.sh: ./run.sh in a virtual X server,
# ./web.sh serving, ./test.sh), first as root, which installs the packages,
# then as a normal user made with useradd, in a clone of their own. Xvfb is
# installed first, to give ./run.sh a display. Not part of the tests: it
# needs root, Debian's mirror, the npm registry and a few GB.
#   tools/debian12-proof.sh DIR [BRANCH]
# BRANCH defaults to the current one; only its commits are cloned. The log
# is DIR/proof.log, the verdict of each command DIR/results.txt. The mounts
# are undone on exit, and DIR/root is kept for a look afterwards.
set -eu
cd "$(dirname "$0")/.."
mirror=http://deb.debian.org/debian
usage() {
  echo "usage: tools/debian12-proof.sh DIR [BRANCH]" >&2
  exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
case "$1" in -*) usage ;; esac
[ "$(id -u)" -eq 0 ] || { echo "debian12-proof: must run as root (debootstrap, chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null 2>&1 || { echo "debian12-proof: needs debootstrap: apt-get install debootstrap" >&2; exit 2; }
dir=$(realpath -m "$1")
branch=${2:-$(git symbolic-ref --short HEAD)}
git rev-parse --verify --quiet "refs/heads/$branch" >/dev/null || { echo "debian12-proof: no branch $branch" >&2; exit 2; }
base=$dir/base
root=$dir/root

# Every mount below DIR/root, innermost first.
mounts() {
  awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r
}

# Ends what is still running inside the chroot (a browser, a server), then
# undoes the mounts.
cleanup() {
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
    pid=${link#/proc/}
    kill -9 "${pid%/root}" 2>/dev/null || true
  done
  for point in $(mounts); do
    umount "$point" 2>/dev/null || umount -l "$point"
  done
}

# A Debian 12 as its installer leaves it: minbase, with the updates and
# security suites, nothing else.
make_base() {
  echo "== debootstrap --variant=minbase bookworm $base $mirror"
  rm -rf --one-file-system "$base.new"
  debootstrap --variant=minbase bookworm "$base.new" "$mirror"
  cat > "$base.new/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
  mv "$base.new" "$base"
}

cleanup
[ -z "$(mounts)" ] || { echo "debian12-proof: cannot unmount below $root" >&2; exit 1; }
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$dir"
[ -d "$base" ] || make_base
rm -rf --one-file-system "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# As Debian's installer leaves it: Node.js then resolves localhost to ::1 first.
printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' > "$root/etc/hosts"
# No service starts inside a chroot.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
# Node.js inside trusts what it trusts outside (a proxy on the way to the
# npm registry may need an extra certificate authority).
node_ca=""
if [ -r "${NODE_EXTRA_CA_CERTS:-}" ]; then
  cp "$NODE_EXTRA_CA_CERTS" "$root/etc/node-extra-ca.crt"
  node_ca=NODE_EXTRA_CA_CERTS=/etc/node-extra-ca.crt
fi
git bundle create "$root/tmp/mindmirror.bundle" "refs/heads/$branch"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --make-private "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"

cp tools/debian12-proof-steps.sh "$root/usr/local/bin/quick-start"
echo "== in $root: clone $branch ($(git rev-parse --short "refs/heads/$branch")), the quick start as root, then as a user"
rm -f "$dir/status" "$dir/results.txt"
{ rc=0; chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin $node_ca \
  /bin/sh -euxc "
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends git xvfb
    git clone --branch '$branch' /tmp/mindmirror.bundle /root/mindmirror
    rc=0
    quick-start /root/mindmirror /tmp/results-root || rc=1
    useradd --create-home --shell /bin/sh newcomer
    runuser -u newcomer -- git clone --branch '$branch' /tmp/mindmirror.bundle /home/newcomer/mindmirror
    runuser -u newcomer -- /usr/bin/env -i HOME=/home/newcomer USER=newcomer LOGNAME=newcomer TERM=dumb \
      PATH=/usr/local/bin:/usr/bin:/bin $node_ca quick-start /home/newcomer/mindmirror /tmp/results-newcomer || rc=1
    exit \$rc
  " 2>&1 || rc=$?; echo "$rc" > "$dir/status"; } | tee "$dir/proof.log"
status=$(cat "$dir/status")
cat "$root/tmp/results-root" "$root/tmp/results-newcomer" > "$dir/results.txt" 2>/dev/null || true
echo "== results"
cat "$dir/results.txt"
[ "$(grep -c "^[a-z]*: \./[a-z]*\.sh passed" "$dir/results.txt")" -eq 6 ] || status=1
if [ "$status" -eq 0 ]; then echo "== debian12-proof: green"; else echo "== debian12-proof: FAILED (see $dir/proof.log)"; fi
exit "$status"

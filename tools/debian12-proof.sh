#!/bin/sh
# Runs the README's test command on a minimal Debian 12, as a new user would:
# a debootstrap minbase system (made once, kept as DIR/base) is copied afresh
# to DIR/root, git is installed there, BRANCH of this repository is cloned
# from a git bundle, and ./test.sh runs inside as root. Not part of the
# tests: it needs root, Debian's mirror, the npm registry and a few GB.
#   tools/debian12-proof.sh DIR [BRANCH]
# BRANCH defaults to the current one; only its commits are cloned. The log
# is DIR/proof.log. The mounts are undone on exit, and DIR/root is kept for
# a look afterwards.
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

echo "== in $root, as root: clone $branch ($(git rev-parse --short "refs/heads/$branch")), then ./test.sh"
rm -f "$dir/status"
{ rc=0; chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin $node_ca \
  /bin/sh -euxc "
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends git
    git clone --branch '$branch' /tmp/mindmirror.bundle /root/mindmirror
    cd /root/mindmirror
    ./test.sh
  " 2>&1 || rc=$?; echo "$rc" > "$dir/status"; } | tee "$dir/proof.log"
status=$(cat "$dir/status")
# A browser test that was skipped proves nothing here.
grep -q "^browser test: passed$" "$dir/proof.log" || status=1
if [ "$status" -eq 0 ]; then echo "== debian12-proof: green"; else echo "== debian12-proof: FAILED (see $dir/proof.log)"; fi
exit "$status"

// Which mount holds a folder, and how far the door's locks reach there, from the mount
// table's lines.
#include "platform/host/share_mount.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// Each line follows the layout of /proc/self/mountinfo: the mount point is the fifth field, the
// file system type comes after the lone hyphen, and the last field holds the file system's own
// options. The two lines for /srv/bbs must keep their order, or the expected type there would turn
// from nfs into nfs4.
constexpr const char* kTable =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "40 28 0:45 / /srv/bbs rw,relatime shared:5 - nfs4 nas:/bbs "
    "rw,vers=4.2,hard,proto=tcp,local_lock=none,addr=10.0.0.2\n"
    "41 40 0:46 / /srv/bbs/files rw,relatime - cifs //nas/files rw,vers=3.1.1,nobrl\n"
    "42 28 0:47 / /mnt/my\\040share rw - fuse.sshfs host:/x rw,user_id=0\n"
    "43 28 0:48 / /srv/bbs rw,relatime - nfs nas:/bbs rw,vers=3,nolock,local_lock=all\n";

TEST(ShareMount, TheLongestMountPointHoldingThePathWins) {
  struct Case {
    const char* path;
    const char* point;
    const char* type;
  };
  // A prefix test alone would fail on /srv/bbs/filesx: /srv/bbs/files matches 14 characters
  // against 8 for /srv/bbs, yet the path is not inside it. The sshfs row needs the table's \040
  // turned back into a space before comparing.
  const Case cases[] = {
      {"/home/sysop", "/", "ext4"},
      {"/srv/bbs/up", "/srv/bbs", "nfs"},  // mounted over the first /srv/bbs: the last counts
      {"/srv/bbs/files/games", "/srv/bbs/files", "cifs"},
      {"/srv/bbs/filesx", "/srv/bbs", "nfs"},  // a name that only begins like the mount point
      {"/mnt/my share/up", "/mnt/my share", "fuse.sshfs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<MountEntry> m = FindMount(kTable, c.path);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->point, c.point);
    EXPECT_EQ(m->type, c.type);
  }
  // The loop has already asserted that this path has a mount, so the result is used without
  // another check. The word nolock stands in the last field and not in the per-mount
  // "rw,relatime", which shows where the options were taken from.
  std::optional<MountEntry> nfs = FindMount(kTable, "/srv/bbs/up");
  EXPECT_NE(nfs->options.find("nolock"), std::string::npos) << "the file system's own options";
  EXPECT_FALSE(FindMount("", "/srv").has_value());
  EXPECT_FALSE(FindMount("garbage\n1 2 3\n", "/srv").has_value());
}

TEST(ShareMount, LockReachFollowsTheFileSystemAndItsOptions) {
  struct Case {
    const char* type;
    const char* options;
    const char* kernel;
    LockReach reach;
    const char* why;
  };
  // The kernel decides just the SMB rows: 5.5.0 reaches all machines while 5.4.0-150-generic stops
  // at this one, so the suffix must not upset the version. On NFS, local_lock=posix keeps fcntl
  // locks local but still sends flock to the server, hence no reason is given there.
  const Case cases[] = {
      {"ext4", "rw,relatime", "6.1.0", LockReach::kLocal, ""},
      {"tmpfs", "rw", "6.1.0", LockReach::kLocal, ""},
      {"nfs4", "rw,vers=4.2,local_lock=none", "6.1.0", LockReach::kEveryMachine, ""},
      {"nfs", "rw,vers=3", "6.1.0", LockReach::kEveryMachine, ""},
      {"nfs4", "rw,local_lock=flock", "6.1.0", LockReach::kKeptHere, "local_lock=flock"},
      {"nfs", "rw,local_lock=all", "6.1.0", LockReach::kKeptHere, "local_lock=all"},
      {"nfs", "rw,vers=3,nolock", "6.1.0", LockReach::kKeptHere, "nolock"},
      {"nfs4", "rw,local_lock=posix", "6.1.0", LockReach::kEveryMachine, ""},
      {"cifs", "rw,vers=3.1.1", "6.1.0-13-amd64", LockReach::kEveryMachine, ""},
      {"cifs", "rw,vers=3.1.1", "5.5.0", LockReach::kEveryMachine, ""},
      {"cifs", "rw,nobrl", "6.1.0", LockReach::kKeptHere, "nobrl"},
      {"smb3", "rw,nolock", "6.1.0", LockReach::kKeptHere, "nolock"},
      {"cifs", "rw,vers=3.0", "5.4.0-150-generic", LockReach::kThisMachineOnly,
       "SMB before Linux 5.5"},
      {"cifs", "rw", "4.19.0", LockReach::kThisMachineOnly, "SMB before Linux 5.5"},
      {"fuse", "rw,user_id=0", "6.1.0", LockReach::kThisMachineOnly, ""},
      {"fuse.sshfs", "rw", "6.1.0", LockReach::kThisMachineOnly, ""},
      {"9p", "rw,trans=virtio", "6.1.0", LockReach::kThisMachineOnly, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.options + " on " + c.kernel);
    LockScope scope = JudgeLockReach({"/srv", c.type, c.options}, c.kernel);
    EXPECT_EQ(scope.reach, c.reach);
    EXPECT_EQ(scope.why, c.why);
  }
}

}  // namespace
}  // namespace tarvik

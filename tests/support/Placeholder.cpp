// Keeps the library buildable until its first source lands; delete it then.
namespace support_placeholder {
int Unused() { return 0; }
}

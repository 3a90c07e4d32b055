// Keeps the library buildable until its first source lands; delete it then.
namespace store_placeholder {
int Unused() { return 0; }
}

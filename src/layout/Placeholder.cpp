// Keeps the library buildable until its first source lands; delete it then.
namespace layout_placeholder {
int Unused() { return 0; }
}

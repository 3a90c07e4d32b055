// Keeps the library buildable until its first source lands; delete it then.
namespace document_placeholder {
int Unused() { return 0; }
}

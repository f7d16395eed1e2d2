// lumalst: the colour directory lister.
int main() {
    return 0;
}

// vv_standin: stands in for the game's main program where the update program's tests need a
// whole program of this machine with a version block. It does nothing and ends with status 0, so
// a copy that was installed whole can be started to show it.
int main()
{
    return 0;
}

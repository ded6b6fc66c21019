/* A stand-in for a program of a player's game folder: the checker reads such
   files' bytes only, so it needs nothing but their version resource. */
int main(void)
{
    return 0;
}

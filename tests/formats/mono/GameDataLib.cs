// The class of the local data file, compiled into a library named as the game's fixtures say
// (tests/fixtures/gamedata/README.md).
using System;
using System.Collections.Generic;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class GameData {
  public bool isRated;
  public List<string> miniMoregames;
  public int miniMoregamesVersion;
}

// Interop check between our NRBF writer/reader and .NET's BinaryFormatter (Mono), driven by
// tests/formats/mono_interop_test.cpp.
//   check.exe read FILE...   prints one line per file: isRated|version|null, or
//                            isRated|version|count|hex(utf8(s1))|hex(utf8(s2))...
//   check.exe write DIR      writes the cases below as DIR/NAME.bin
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Reads GameData whatever library name the stream gives it (as our reader does).
sealed class AnyLibraryBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName == "GameData") return typeof(GameData);
    return Type.GetType(typeName + ", " + assemblyName, true);
  }
}

public static class GameDataCheck {
  static string Hex(string s) {
    var sb = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }

  static void Write(string dir, string name, bool rated, List<string> list, int version) {
    var d = new GameData { isRated = rated, miniMoregames = list, miniMoregamesVersion = version };
    using (var f = File.Create(Path.Combine(dir, name + ".bin"))) new BinaryFormatter().Serialize(f, d);
  }

  static List<string> Added(int n, string prefix) {
    var l = new List<string>();
    for (int i = 0; i < n; i++) l.Add(prefix + i);
    return l;
  }

  public static int Main(string[] args) {
    if (args.Length >= 1 && args[0] == "read") {
      for (int i = 1; i < args.Length; i++) {
        using (var f = File.OpenRead(args[i])) {
          var d = (GameData)new BinaryFormatter { Binder = new AnyLibraryBinder() }.Deserialize(f);
          var line = new StringBuilder();
          line.Append(d.isRated ? "1" : "0").Append('|').Append(d.miniMoregamesVersion).Append('|');
          if (d.miniMoregames == null) {
            line.Append("null");
          } else {
            line.Append(d.miniMoregames.Count);
            foreach (var s in d.miniMoregames) line.Append('|').Append(Hex(s));
          }
          Console.WriteLine(line.ToString());
        }
      }
      return 0;
    }
    if (args.Length == 2 && args[0] == "write") {
      string dir = args[1];
      // Lists built by Add from new List<string>(): our writer must reproduce these bytes.
      Write(dir, "added0", false, Added(0, "x"), 0);
      Write(dir, "added1", true, Added(1, "a"), -1);
      Write(dir, "added4", false, Added(4, "b"), 4);
      Write(dir, "added5", true, Added(5, "c"), 5);
      Write(dir, "added300", true, Added(300, "d"), 300);
      Write(dir, "added600", false, Added(600, "e"), int.MaxValue);
      Write(dir, "unicode", true, new List<string> { "h\u00e9llo", "\u65e5\u672c", "\U0001F642", "" }, 2);
      Write(dir, "nulllist", false, null, int.MinValue);
      // Shapes our writer does not make but must read: an interned string used twice (a member
      // reference), a list with a preset capacity, and a list after a removal.
      Write(dir, "interned", true, new List<string> { "dup", "dup", "other" }, 1);
      Write(dir, "capacity10", false, new List<string>(10) { "p", "q" }, 1);
      var removed = Added(5, "r");
      removed.RemoveAt(1);
      Write(dir, "removed", false, removed, 1);
      return 0;
    }
    Console.Error.WriteLine("usage: check.exe read FILE... | write DIR");
    return 2;
  }
}

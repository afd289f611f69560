"""The 32 themed icon sets and the surprise set, as Twemoji pictures.

Each set is one clear theme. Within a set every icon differs from the others
in outline and colour, so that a player can tell any two apart at a glance on
a 40 px tile (pictures that only differ in detail, such as lemon and mango or
apple and tomato, are never in the same set).
"""

# Number of icons in each set, set 1 first (the game's ICON_SET_SIZE_ARRAY).
ICON_SET_SIZES = [15, 19, 20, 19, 16, 20, 16, 16, 17, 18, 18, 16, 19, 20, 12, 16,
                  13, 10, 9, 11, 18, 19, 16, 12, 16, 12, 12, 9, 9, 20, 15, 12]
SURPRISE_SET_SIZE = 13

# (theme, [(emoji, name), ...]) for sets 1..32.
ICON_SETS = [
    ("Fruit", [
        ("🍎", "red apple"), ("🍌", "banana"), ("🍇", "grapes"), ("🍉", "watermelon"),
        ("🍊", "tangerine"), ("🍓", "strawberry"), ("🍍", "pineapple"), ("🥝", "kiwi"),
        ("🍒", "cherries"), ("🥥", "coconut"), ("🍐", "pear"), ("🫐", "blueberries"),
        ("🫒", "olives"), ("🥑", "avocado"), ("🍋", "lemon"),
    ]),
    ("Animals", [
        ("🐶", "dog"), ("🐱", "cat"), ("🐭", "mouse"), ("🐰", "rabbit"), ("🐻‍❄️", "polar bear"),
        ("🐻", "bear"), ("🐼", "panda"), ("🐧", "penguin"), ("🐯", "tiger"), ("🦁", "lion"),
        ("🐮", "cow"), ("🐷", "pig"), ("🐸", "frog"), ("🐝", "honeybee"), ("🐔", "chicken"),
        ("🐙", "octopus"), ("🦄", "unicorn"), ("🐲", "dragon"), ("🦋", "butterfly"),
    ]),
    ("Food", [
        ("🍕", "pizza"), ("🍔", "hamburger"), ("🌭", "hot dog"), ("🍟", "fries"),
        ("🌮", "taco"), ("🥐", "croissant"), ("🍞", "bread"), ("🧀", "cheese"),
        ("🥚", "egg"), ("🍳", "fried egg"), ("🥓", "bacon"), ("🍗", "poultry leg"),
        ("🥨", "pretzel"), ("🥞", "pancakes"), ("🍝", "spaghetti"), ("🍣", "sushi"),
        ("🍙", "rice ball"), ("🥗", "salad"), ("🍥", "fish cake"), ("🍱", "bento box"),
    ]),
    ("Sports", [
        ("⚽", "soccer ball"), ("🏀", "basketball"), ("🏈", "american football"),
        ("⚾", "baseball"), ("🎾", "tennis"), ("🏹", "bow and arrow"), ("🎱", "pool 8 ball"),
        ("🏓", "ping pong"), ("🏸", "badminton"), ("🥊", "boxing glove"), ("⛳", "golf flag"),
        ("🏒", "ice hockey"), ("🎯", "bullseye"), ("🛹", "skateboard"), ("🥌", "curling stone"),
        ("🎿", "skis"), ("🥋", "martial arts uniform"), ("🏆", "trophy"), ("🥇", "gold medal"),
    ]),
    ("Road vehicles", [
        ("🚗", "car"), ("🚕", "taxi"), ("🚙", "SUV"), ("🚌", "bus"), ("🚑", "ambulance"),
        ("🚒", "fire engine"), ("🚓", "police car"), ("🚚", "delivery truck"),
        ("🚜", "tractor"), ("🚦", "traffic light"), ("🏍️", "motorcycle"), ("🚲", "bicycle"),
        ("🛴", "kick scooter"), ("🛵", "motor scooter"), ("🚛", "lorry"), ("🛺", "auto rickshaw"),
    ]),
    ("Sea life", [
        ("🐠", "tropical fish"), ("🐡", "blowfish"), ("🦈", "shark"), ("🐙", "octopus"),
        ("🦀", "crab"), ("🦐", "shrimp"), ("🐳", "spouting whale"), ("🐬", "dolphin"),
        ("🦭", "seal"), ("🐢", "turtle"), ("🐚", "spiral shell"), ("🪸", "coral"),
        ("🪼", "jellyfish"), ("🦪", "oyster"), ("🐧", "penguin"), ("⚓", "anchor"),
        ("🌊", "water wave"), ("🤿", "diving mask"), ("🎣", "fishing pole"), ("🦦", "otter"),
    ]),
    ("Flowers and plants", [
        ("🌹", "rose"), ("🌻", "sunflower"), ("🌷", "tulip"), ("🌸", "cherry blossom"),
        ("🌼", "blossom"), ("🪻", "hyacinth"), ("🪺", "nest with eggs"), ("💐", "bouquet"),
        ("🌵", "cactus"), ("🌴", "palm tree"), ("🌲", "evergreen tree"), ("🍀", "four leaf clover"),
        ("🍁", "maple leaf"), ("🍄", "mushroom"), ("🌾", "sheaf of rice"), ("🪴", "potted plant"),
    ]),
    ("Weather", [
        ("☀️", "sun"), ("🌙", "crescent moon"), ("⭐", "star"), ("☁️", "cloud"),
        ("🌊", "water wave"), ("🌀", "cyclone"), ("🌬️", "wind face"),
        ("❄️", "snowflake"), ("⛄", "snowman"), ("🌈", "rainbow"), ("☂️", "umbrella"),
        ("☄️", "comet"), ("🌪️", "tornado"), ("💧", "droplet"), ("🌡️", "thermometer"),
        ("🪐", "ringed planet"),
    ]),
    ("Music", [
        ("🎸", "guitar"), ("🎹", "piano keys"), ("🥁", "drum"), ("🪩", "mirror ball"),
        ("🎷", "saxophone"), ("🎻", "violin"), ("🪇", "maracas"), ("🪗", "accordion"),
        ("🎤", "microphone"), ("🎧", "headphones"), ("📻", "radio"), ("🎵", "musical note"),
        ("🎼", "score"), ("🪘", "long drum"), ("📢", "loudspeaker"), ("💿", "optical disc"),
        ("🔔", "bell"),
    ]),
    ("Tools", [
        ("🔨", "hammer"), ("🪛", "screwdriver"), ("🔧", "wrench"), ("🪚", "saw"),
        ("🧱", "bricks"), ("⚙️", "gear"), ("🖌️", "paintbrush"), ("🪜", "ladder"),
        ("🧲", "magnet"), ("🪢", "knot"), ("📏", "ruler"), ("✂️", "scissors"),
        ("🧰", "toolbox"), ("🪣", "bucket"), ("🧹", "broom"), ("🔩", "nut and bolt"),
        ("🪝", "hook"), ("🧯", "fire extinguisher"),
    ]),
    ("Clothing and accessories", [
        ("👕", "t-shirt"), ("👖", "jeans"), ("👑", "crown"), ("💍", "ring"),
        ("🦺", "safety vest"), ("🧣", "scarf"), ("🧤", "gloves"), ("🧦", "socks"),
        ("👟", "running shoe"), ("👠", "high heel"), ("👢", "boot"), ("🎩", "top hat"),
        ("🧢", "billed cap"), ("👒", "sun hat"), ("👙", "bikini"), ("🩳", "shorts"),
        ("🕶️", "sunglasses"), ("👛", "purse"),
    ]),
    ("Faces and characters", [
        ("😂", "tears of joy"), ("😍", "heart eyes"), ("😎", "sunglasses face"),
        ("😡", "angry face"), ("🥶", "cold face"), ("🤢", "nauseated face"),
        ("😈", "smiling devil"), ("👽", "alien"), ("🤡", "clown"), ("🌚", "new moon face"),
        ("👻", "ghost"), ("🤖", "robot"), ("💩", "pile of poo"), ("🎃", "jack-o-lantern"),
        ("🥳", "party face"), ("😴", "sleeping face"),
    ]),
    ("Space and science", [
        ("🚀", "rocket"), ("🛸", "flying saucer"), ("🛰️", "satellite"), ("🌍", "earth"),
        ("🪐", "ringed planet"), ("🌙", "crescent moon"), ("🌝", "full moon face"),
        ("☀️", "sun"), ("⭐", "star"), ("☄️", "comet"), ("🌌", "milky way"),
        ("👽", "alien"), ("👾", "alien monster"), ("🔭", "telescope"), ("🧑‍🚀", "astronaut"),
        ("🌑", "new moon"), ("🧪", "test tube"), ("🧬", "dna"),
        ("🧲", "magnet"),
    ]),
    ("Buildings and landmarks", [
        ("🏠", "house"), ("🏥", "hospital"), ("🏨", "hotel"), ("🏪", "convenience store"),
        ("🏭", "factory"), ("🏯", "castle (Japanese)"), ("🏰", "castle"), ("💒", "wedding"),
        ("🗼", "tower"), ("🗽", "statue"), ("🏛️", "classical building"), ("🎪", "circus tent"),
        ("🏗️", "building construction"), ("🗿", "moai"), ("🛖", "hut"), ("⛩️", "gate"),
        ("💈", "barber pole"), ("🏟️", "stadium"), ("⛲", "fountain"), ("🎡", "ferris wheel"),
    ]),
    ("Air and sea transport", [
        ("✈️", "airplane"), ("🚁", "helicopter"), ("🚀", "rocket"), ("⛵", "sailboat"),
        ("🚤", "speedboat"), ("🚢", "ship"), ("🛶", "canoe"), ("🚂", "locomotive"),
        ("🚄", "high speed train"), ("🚠", "aerial tramway"), ("🎈", "balloon"), ("🪂", "parachute"),
    ]),
    ("Garden creatures", [
        ("🐝", "honeybee"), ("🐞", "lady beetle"), ("🦋", "butterfly"), ("🐛", "caterpillar"),
        ("🐌", "snail"), ("🕷️", "spider"), ("🕸️", "spider web"), ("🦂", "scorpion"),
        ("🪱", "worm"), ("🦗", "cricket"), ("🐸", "frog"), ("🦔", "hedgehog"),
        ("🐁", "mouse"), ("🐢", "turtle"), ("🦎", "lizard"), ("🐦", "bird"),
    ]),
    ("Birds", [
        ("🐓", "rooster"), ("🐤", "baby chick"), ("🐦", "bird"), ("🦅", "eagle"),
        ("🦆", "duck"), ("🦢", "swan"), ("🦉", "owl"), ("🦩", "flamingo"),
        ("🦚", "peacock"), ("🦜", "parrot"), ("🐧", "penguin"), ("🪶", "feather"),
        ("🦃", "turkey"),
    ]),
    ("Desserts", [
        ("🍡", "dango"), ("🎂", "birthday cake"), ("🧁", "cupcake"), ("🍩", "doughnut"),
        ("🍪", "cookie"), ("🍫", "chocolate bar"), ("🥧", "pie"), ("🍭", "lollipop"),
        ("🍦", "soft ice cream"), ("🍮", "custard"),
    ]),
    ("Drinks", [
        ("☕", "hot beverage"), ("🍵", "teacup"), ("🥤", "cup with straw"), ("🧃", "juice box"),
        ("🥛", "glass of milk"), ("🍹", "tropical drink"), ("🧋", "bubble tea"),
        ("🧉", "mate"), ("🫖", "teapot"),
    ]),
    ("Office and school", [
        ("✏️", "pencil"), ("📎", "paperclip"), ("📌", "pushpin"), ("📁", "file folder"),
        ("📅", "calendar"), ("📚", "books"), ("🖊️", "pen"), ("📐", "triangular ruler"),
        ("🗑️", "wastebasket"), ("📦", "package"), ("✉️", "envelope"),
    ]),
    ("Games and toys", [
        ("🎲", "die"), ("🧩", "puzzle piece"), ("🎮", "game controller"), ("🪀", "yo-yo"),
        ("🪁", "kite"), ("🧸", "teddy bear"), ("🎨", "palette"), ("🪅", "piñata"),
        ("🎳", "bowling"), ("♟️", "chess pawn"), ("🃏", "joker"), ("🎰", "slot machine"),
        ("🪄", "magic wand"), ("🎠", "carousel horse"), ("🪆", "nesting dolls"),
        ("🛝", "playground slide"), ("🔮", "crystal ball"), ("🎯", "bullseye"),
    ]),
    ("Hearts and shapes", [
        ("❤️", "red heart"), ("💙", "blue heart"), ("💚", "green heart"), ("💛", "yellow heart"),
        ("💜", "purple heart"), ("🖤", "black heart"), ("🟠", "orange circle"),
        ("🔵", "blue circle"), ("🟢", "green circle"), ("🟥", "red square"),
        ("🟨", "yellow square"), ("🟪", "purple square"), ("🔶", "orange diamond"),
        ("🔷", "blue diamond"), ("🔺", "red triangle"), ("⭐", "star"), ("⭕", "hollow red circle"),
        ("♣️", "club"), ("🟫", "brown square"),
    ]),
    ("Kitchen and home", [
        ("🛋️", "couch"), ("🛏️", "bed"), ("🪑", "chair"), ("🚪", "door"), ("🪟", "window"),
        ("🛁", "bathtub"), ("🧴", "lotion bottle"), ("🧺", "basket"), ("🧻", "toilet paper"),
        ("🧼", "soap"), ("🖼️", "framed picture"), ("💡", "light bulb"), ("🪥", "toothbrush"),
        ("🍳", "frying pan"), ("🔪", "kitchen knife"), ("🧽", "sponge"),
    ]),
    ("Holidays and party", [
        ("🎄", "christmas tree"), ("🎃", "jack-o-lantern"), ("🎊", "confetti ball"), ("🎈", "balloon"),
        ("🎉", "party popper"), ("🎆", "fireworks"), ("🎅", "santa claus"), ("🐰", "rabbit"),
        ("🥚", "egg"), ("🎀", "ribbon"), ("🧨", "firecracker"), ("🏮", "red lantern"),
    ]),
    ("Vegetables", [
        ("🥕", "carrot"), ("🌽", "corn"), ("🥦", "broccoli"), ("🍆", "eggplant"),
        ("🥔", "potato"), ("🧅", "onion"), ("🥑", "avocado"), ("🌶️", "hot pepper"),
        ("🫑", "bell pepper"), ("🥒", "cucumber"), ("🍅", "tomato"), ("🥬", "leafy green"),
        ("🍄", "mushroom"), ("🫛", "pea pod"), ("🫘", "beans"), ("🍠", "roasted sweet potato"),
    ]),
    ("Wild animals", [
        ("🐘", "elephant"), ("🦒", "giraffe"), ("🦓", "zebra"), ("🦍", "gorilla"),
        ("🐊", "crocodile"), ("🐅", "tiger"), ("🐪", "camel"), ("🦔", "hedgehog"),
        ("🦥", "sloth"), ("🦩", "flamingo"), ("🐍", "snake"), ("🦌", "deer"),
    ]),
    ("Places", [
        ("🌋", "volcano"), ("🌁", "foggy"), ("🏝️", "desert island"), ("🏜️", "desert"),
        ("🏕️", "camping"), ("🎢", "roller coaster"), ("🌉", "bridge at night"), ("🌅", "sunrise"),
        ("🎡", "ferris wheel"), ("🎠", "carousel horse"), ("🏙️", "cityscape"),
        ("🛤️", "railway track"),
    ]),
    ("Fairy tale", [
        ("🐉", "dragon"), ("🦄", "unicorn"), ("🔮", "crystal ball"), ("🪄", "magic wand"),
        ("🧙", "mage"), ("🧚", "fairy"), ("🏰", "castle"), ("👑", "crown"), ("🧜‍♀️", "mermaid"),
    ]),
    ("Farm", [
        ("🐄", "cow"), ("🐖", "pig"), ("🐑", "ewe"), ("🐎", "horse"), ("🐓", "rooster"),
        ("🦆", "duck"), ("🐇", "rabbit"), ("🐕", "dog"), ("🐈‍⬛", "black cat"),
    ]),
    ("Technology", [
        ("💻", "laptop"), ("📱", "mobile phone"), ("⌨️", "keyboard"), ("🎧", "headphones"),
        ("🖨️", "printer"), ("📷", "camera"), ("📺", "television"), ("☎️", "telephone"),
        ("🔋", "battery"), ("💾", "floppy disk"), ("💿", "optical disc"), ("🕹️", "joystick"),
        ("🔌", "electric plug"), ("🧲", "magnet"), ("🎙️", "studio microphone"),
        ("🎥", "movie camera"), ("🖱️", "computer mouse"), ("🤖", "robot"), ("💡", "light bulb"),
        ("🧮", "abacus"),
    ]),
    ("Outdoors", [
        ("⛺", "tent"), ("🦋", "butterfly"), ("🎒", "backpack"), ("🧭", "compass"),
        ("🗺️", "world map"), ("🥾", "hiking boot"), ("🔦", "flashlight"), ("🪓", "axe"),
        ("🛶", "canoe"), ("🌲", "evergreen tree"), ("🍄", "mushroom"), ("🪵", "wood"),
        ("🎣", "fishing pole"), ("🐿️", "chipmunk"), ("⛰️", "mountain"),
    ]),
    ("Beach", [
        ("🏖️", "beach with umbrella"), ("🌴", "palm tree"), ("🩱", "swimsuit"),
        ("🕶️", "sunglasses"), ("🩴", "thong sandal"), ("🍉", "watermelon"), ("🍦", "ice cream"),
        ("🐚", "spiral shell"), ("🥥", "coconut"), ("🍹", "tropical drink"), ("🦀", "crab"),
        ("🛟", "ring buoy"),
    ]),
]

SURPRISE_SET = ("Treasures", [
    ("💎", "gem"), ("👑", "crown"), ("🔮", "crystal ball"), ("💖", "sparkling heart"), ("🎁", "gift"),
    ("🌟", "glowing star"), ("🌈", "rainbow"), ("🍀", "four leaf clover"), ("🪙", "coin"),
    ("💍", "ring"), ("🎉", "party popper"), ("🎈", "balloon"), ("🦄", "unicorn"),
])


def twemoji_file_name(emoji):
    """Twemoji's file name for an emoji: its code points in lowercase hex joined
    by '-', with the variation selector U+FE0F dropped unless the emoji is a
    zero-width-joiner sequence."""
    text = emoji if "\u200d" in emoji else emoji.replace("\ufe0f", "")
    return "-".join(f"{ord(c):x}" for c in text) + ".svg"
